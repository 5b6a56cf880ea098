#pragma once

// Opens /dev/null on each of standard input, output and error that is closed.
// Called before SDL starts: otherwise the sockets and files SDL opens would
// take the free numbers 0, 1 or 2, and the failure line would be written into
// whichever of them became descriptor 1.
void OpenDevNullOnClosedStandardDescriptors();
