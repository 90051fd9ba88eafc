// Under a user-mode emulator (a cross build's tests), a threadsafe death test
// re-executes the test binary, which the host cannot run by itself; the
// emulator named in PELMORA_TEST_EMULATOR (words split at spaces) is put in
// front of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

class EmulatedChildren : public ::testing::Environment {
public:
    void SetUp() override {
        const char* emulator = std::getenv("PELMORA_TEST_EMULATOR");
        if (!emulator || !*emulator) return;
        std::vector<std::string> argv;
        std::istringstream words(emulator);
        for (std::string word; words >> word;) argv.push_back(word);
        for (const std::string& arg : ::testing::internal::GetArgvs()) argv.push_back(arg);
        ::testing::internal::SetInjectableArgvs(argv);
    }
};

::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new EmulatedChildren);

}  // namespace
