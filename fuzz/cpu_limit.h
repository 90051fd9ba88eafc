// Held for the length of one input: past PELMORA_FUZZ_CPU_SECONDS (default
// 25) of processor time the input is a hang, and the target aborts, which
// libFuzzer keeps as a crash. Wall time, libFuzzer's own -timeout, stretches
// on a busy machine; processor time hardly does, so the same input gets the
// same verdict on every run.
#pragma once

struct CpuLimit {
    CpuLimit();
    ~CpuLimit();
};
