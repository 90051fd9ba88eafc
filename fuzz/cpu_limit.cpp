#include "cpu_limit.h"

#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <sys/time.h>

#include <cstdlib>

namespace {

long limitSeconds() {
    static const long seconds = [] {
        const char* given = std::getenv("PELMORA_FUZZ_CPU_SECONDS");
        long value = given ? std::strtol(given, nullptr, 10) : 0;
        return value > 0 ? value : 25L;
    }();
    return seconds;
}

// Through the sanitizers' report, which reaches the log also when libFuzzer
// has closed standard error.
void overrun(int) {
    __sanitizer_report_error_summary("an input ran past its processor time: a hang");
    std::abort();
}

void arm(long seconds) {
    itimerval timer = {};
    timer.it_value.tv_sec = seconds;
    setitimer(ITIMER_PROF, &timer, nullptr);
}

}  // namespace

CpuLimit::CpuLimit() {
    static const bool installed = [] { return signal(SIGPROF, overrun) != SIG_ERR; }();
    (void)installed;
    arm(limitSeconds());
}

CpuLimit::~CpuLimit() { arm(0); }
