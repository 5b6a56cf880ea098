#pragma once

#include "Isa.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// A test of the instruction-set path its parameter names, skipped with the
// reason where this CPU lacks the path. A fixture that adds to SetUp calls
// this one first and returns if IsSkipped().
class IsaPathTest : public ::testing::TestWithParam<sim::Isa> {
protected:
    void SetUp() override {
        if (!sim::Supports(GetParam())) {
            GTEST_SKIP() << sim::Name(GetParam()) << " path skipped: "
                         << sim::WhyUnsupported(GetParam());
        }
    }
};

// The path's name as the test's last part (EachIsa/StepPathTest.X/avx2),
// which scripts/lib/report-paths.sh reads back.
inline std::string IsaTestName(const ::testing::TestParamInfo<sim::Isa>& info) {
    return std::string(sim::Name(info.param));
}

}  // namespace test_support
