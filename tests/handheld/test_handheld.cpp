// The console's platform layer off the console: its button device, register
// block and launcher are pipes, files and scripts made here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/game.h"
#include "core/main.h"
#include "loop/loop.h"
#include "core/registers.h"
#include "input/buttons.h"
#include "platform/handheld/handheld.h"
#include "platform/platform.h"

// No window and no sound card. Runs before the game's start-up, a static
// object without a priority.
__attribute__((constructor(101))) static void headlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The game's start-up opens the button device before any test runs:
// /dev/null opens and never holds a word. No path here leads to the
// console's own devices.
HandheldPaths handheldPaths = {"/dev/null", "/nonexistent/registers", "/nonexistent",
                               "/nonexistent/launcher"};

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "pelmora-handheld-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = fs::canonical(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Standard output and standard error of `run`, at the descriptor level.
struct Captured {
    std::string out, err;
};
template <typename F>
Captured capture(F run) {
    std::fflush(stdout);
    std::cout.flush();
    TempDir dir;
    int outFile = open(dir.file("out").c_str(), O_WRONLY | O_CREAT, 0600);
    int errFile = open(dir.file("err").c_str(), O_WRONLY | O_CREAT, 0600);
    int savedOut = dup(STDOUT_FILENO), savedErr = dup(STDERR_FILENO);
    dup2(outFile, STDOUT_FILENO);
    dup2(errFile, STDERR_FILENO);
    close(outFile);
    close(errFile);
    run();
    std::fflush(stdout);
    std::fflush(stderr);
    std::cout.flush();
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(savedOut);
    close(savedErr);
    return {readFile(dir.file("out")), readFile(dir.file("err"))};
}

std::vector<unsigned char> wordBytes(uint32_t word) {
    std::vector<unsigned char> bytes(sizeof word);
    std::memcpy(bytes.data(), &word, sizeof word);
    return bytes;
}

TEST(HandheldButtons, OnlyWholeWordsReplaceTheWord) {
    TempDir dir;
    const std::string device = dir.file("GPIO");
    ASSERT_EQ(mkfifo(device.c_str(), 0600), 0) << std::strerror(errno);
    handheldPaths.buttons = device.c_str();
    ButtonDevice pad{TEST_MODE_GATED};
    handheldPaths.buttons = "/dev/null";
    ASSERT_TRUE(pad.isOpen()) << std::strerror(errno);
    ASSERT_TRUE(fcntl(pad.fd, F_GETFL) & O_NONBLOCK) << "an idle device would stall the loop";
    int feed = open(device.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(feed, 0) << std::strerror(errno);

    const uint32_t UP_B = (1u << BIT_UP) | (1u << BIT_B);
    const uint32_t HIGH_BITS = 0xFFFC0000u;
    struct {
        const char* what;
        std::vector<unsigned char> bytes;
        uint32_t word;
        std::vector<Button> pressed;
    } steps[] = {
        {"a whole word", wordBytes(UP_B), UP_B, {BTN_UP, BTN_B}},
        {"nothing ready", {}, UP_B, {BTN_UP, BTN_B}},
        {"half a word", {0x00, 0x01}, UP_B, {BTN_UP, BTN_B}},
        {"bits 18-31 set", wordBytes(HIGH_BITS | (1u << BIT_START)),
         HIGH_BITS | (1u << BIT_START), {BTN_START}},
        {"all released", wordBytes(0), 0, {}},
    };
    for (const auto& step : steps) {
        if (!step.bytes.empty()) {
            ASSERT_EQ(write(feed, step.bytes.data(), step.bytes.size()),
                      static_cast<ssize_t>(step.bytes.size()));
        }
        pad.readButtons();
        EXPECT_EQ(pad.rawWord, step.word) << step.what;
        for (int b = 0; b < BUTTON_COUNT; ++b) {
            bool expected = false;
            for (Button p : step.pressed) expected |= p == b;
            EXPECT_EQ(pad.state[b], expected ? 1 : 0) << step.what << ", button " << b;
        }
    }
    close(feed);
    close(pad.fd);
}

TEST(HandheldRegisters, TheBlockMapsSharedAndWritableFromItsPhysicalAddress) {
    // A sparse file stands in for physical memory; the block's offset needs a
    // 64-bit off_t on a 32-bit machine.
    TempDir dir;
    const std::string memory = dir.file("mem");
    int backing = open(memory.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(backing, 0);
    const off_t base = REGISTER_BLOCK_PHYSICAL;
    ASSERT_EQ(ftruncate(backing, base + static_cast<off_t>(REGISTER_BLOCK_LENGTH)), 0)
        << std::strerror(errno);
    const uint16_t marker = 0x5AA5;
    ASSERT_EQ(pwrite(backing, &marker, sizeof marker, base + REG_CLOCK_SETTING), 2);

    handheldPaths.registers = memory.c_str();
    int fd = platformOpenRegisters();
    handheldPaths.registers = "/nonexistent/registers";
    ASSERT_GE(fd, 0) << std::strerror(errno);
    volatile void* block = platformMapRegisters(fd, REGISTER_BLOCK_LENGTH, REGISTER_BLOCK_PHYSICAL);
    ASSERT_NE(block, nullptr) << std::strerror(errno);
    EXPECT_EQ(reg16(block, REG_CLOCK_SETTING), marker);
    reg32(block, REG_INTERRUPT_MASK) = 0x12345678u;
    munmap(const_cast<void*>(block), REGISTER_BLOCK_LENGTH);
    close(fd);
    uint32_t written = 0;
    ASSERT_EQ(pread(backing, &written, sizeof written, base + REG_INTERRUPT_MASK), 4);
    EXPECT_EQ(written, 0x12345678u);
    close(backing);
}

TEST(HandheldRegisters, GameMainStopsWhenTheBlockCannotBeHad) {
    TempDir dir;
    const std::string missing = dir.file("none");
    const std::string fifo = dir.file("fifo");  // opens, but cannot be mapped
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct {
        const std::string& path;
        bool opens;
    } cases[] = {{missing, false}, {fifo, true}};
    for (const auto& c : cases) {
        handheldPaths.registers = c.path.c_str();
        int fd = -1, status = -1;
        Captured got = capture([&] {
            fd = dup(STDIN_FILENO);  // the lowest free descriptor, as open will answer
            close(fd);
            status = gameMain();
        });
        handheldPaths.registers = "/nonexistent/registers";
        std::string out = "Pelmora\n", err;
        if (c.opens) {
            char trace[160];
            std::snprintf(trace, sizeof trace,
                          "/dev/mem opened successfully - fd = %d\n"
                          "mmap(0, 10000, 3, 1, %X, C0000000) ... failed. errno = %d\n",
                          fd, static_cast<unsigned>(fd), ENODEV);
            out += trace;
            close(fd);
        } else {
            err = std::string("/dev/mem: open failed: ") + std::strerror(ENOENT) + "\n";
        }
        EXPECT_EQ(status, 0) << c.path;
        EXPECT_EQ(got.out, out) << c.path;
        EXPECT_EQ(got.err, err) << c.path;
    }
}

TEST(HandheldClock, InterruptsStayMaskedUntilTheChangeSettles) {
    // Shared with the thread, which may outlive the test if it never returns.
    struct Run {
        std::vector<uint32_t> memory = std::vector<uint32_t>(REGISTER_BLOCK_LENGTH / 4);
        std::atomic<bool> returned{false};
    };
    auto run = std::make_shared<Run>();
    volatile void* block = run->memory.data();
    const uint32_t SAVED_MASK = 0x13572468u;
    reg16(block, REG_CLOCK_STATUS) = 0x0003;  // bit 0: changing; bit 1 must not matter
    reg32(block, REG_INTERRUPT_MASK) = SAVED_MASK;
    const struct {
        uint32_t offset;
        uint16_t value;
    } neighbours[] = {{0x90E, 0xA1A1}, {0x912, 0xB2B2}, {0x804, 0xC3C3}, {0x80C, 0xD4D4}};
    for (const auto& n : neighbours) reg16(block, n.offset) = n.value;

    // Long enough that only the status bit can end the wait here.
    const uint32_t PATIENT_MS = 600000;
    std::thread([run, PATIENT_MS] {
        setProcessorClock(run->memory.data(), PATIENT_MS);
        run->returned = true;
    }).detach();
    auto waitFor = [](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    };
    waitFor([&] { return reg32(block, REG_INTERRUPT_MASK) == MASK_WHILE_CHANGING; });
    EXPECT_EQ(reg32(block, REG_INTERRUPT_MASK), MASK_WHILE_CHANGING) << "interrupts masked while changing";
    EXPECT_EQ(reg16(block, REG_CLOCK_SETTING), CLOCK_200_MHZ) << "200 MHz asked for";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(run->returned) << "returned while the status bit was still set";

    reg16(block, REG_CLOCK_STATUS) = 0x0002;
    waitFor([&] { return run->returned.load(); });
    ASSERT_TRUE(run->returned) << "still waiting after the status bit cleared";
    EXPECT_EQ(reg32(block, REG_INTERRUPT_MASK), SAVED_MASK) << "mask restored";
    EXPECT_EQ(reg16(block, REG_CLOCK_SETTING), CLOCK_200_MHZ);
    EXPECT_EQ(reg16(block, REG_CLOCK_STATUS), 0x0002) << "status is only read";
    for (const auto& n : neighbours)
        EXPECT_EQ(reg16(block, n.offset), n.value) << "offset " << std::hex << n.offset;
}

TEST(HandheldClock, AStuckChangeIsGivenUpWithTheMaskRestored) {
    std::vector<uint32_t> memory(REGISTER_BLOCK_LENGTH / 4);
    volatile void* block = memory.data();
    const uint32_t SAVED_MASK = 0x2468ACE0u;
    reg16(block, REG_CLOCK_STATUS) = 0x0001;  // never clears
    reg32(block, REG_INTERRUPT_MASK) = SAVED_MASK;
    sigset_t before, after;
    sigprocmask(SIG_SETMASK, nullptr, &before);
    Captured got = capture([&] { setProcessorClock(block); });
    sigprocmask(SIG_SETMASK, nullptr, &after);
    EXPECT_EQ(got.out, "Processor clock change did not settle within 50 ms; carrying on\n");
    EXPECT_EQ(reg32(block, REG_INTERRUPT_MASK), SAVED_MASK) << "mask restored";
    EXPECT_EQ(reg16(block, REG_CLOCK_SETTING), CLOCK_200_MHZ);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_EQ(sigismember(&after, sig), sigismember(&before, sig)) << "signal " << sig;
}

// Runs `body` in a child whose standard output goes to `output`, with the
// launcher `launcher` run from `dir`; answers the child's wait status, which
// is IN_CHILD_RETURNED when `body` returns.
const int IN_CHILD_RETURNED = 99;
template <typename F>
int inChild(const TempDir& dir, const std::string& launcher, const std::string& output, F body) {
    handheldPaths.launcherDir = dir.path.c_str();
    handheldPaths.launcher = launcher.c_str();
    std::fflush(stdout);
    std::cout.flush();
    pid_t child = fork();
    if (child == 0) {
        alarm(30);  // a child that never leaves ends by SIGALRM, which fails the test
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        close(out);
        body();
        _exit(IN_CHILD_RETURNED);
    }
    handheldPaths.launcherDir = "/nonexistent";
    handheldPaths.launcher = "/nonexistent/launcher";
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return status;
}

void writeScript(const std::string& path, const char* text) {
    std::ofstream(path) << text;
    chmod(path.c_str(), 0755);
}

TEST(HandheldSignals, TermAndIntLeaveLikeQuitWithinOnePass) {
    TempDir dir;
    const std::string launcher = dir.file("launcher");
    writeScript(launcher, "#!/bin/sh\nexit 7\n");
    for (int sig : {SIGTERM, SIGINT}) {
        const std::string output = dir.file("output");
        int status = inChild(dir, launcher, output, [sig] {
            LoopStamps stamps;
            mainLoopPass(stamps);
            std::raise(sig);
            std::printf("after the signal\n");  // the handler itself must not leave
            std::fflush(stdout);
            mainLoopPass(stamps);
        });
        ASSERT_TRUE(WIFEXITED(status)) << strsignal(sig) << ": status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 7) << strsignal(sig) << ": the launcher took over";
        // The first pass draws a frame and asks about buttons, as always.
        const std::string out = readFile(output), after = "after the signal\n";
        std::size_t at = out.find(after);
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(out.substr(at + after.size()), "Game exited normally\n") << strsignal(sig);
    }
}

TEST(HandheldLauncher, NoDescriptorOfTheGameReachesTheLauncher) {
    TempDir dir;
    const std::string buttons = dir.file("GPIO"), memory = dir.file("mem"),
                      library = dir.file("library"), launcher = dir.file("launcher");
    ASSERT_EQ(mkfifo(buttons.c_str(), 0600), 0);
    std::ofstream(memory) << "registers";
    std::ofstream(library) << "a library's file";
    writeScript(launcher, "#!/bin/sh\nfor f in /proc/$$/fd/*; do readlink \"$f\"; done > open\nexit 0\n");
    int status = inChild(dir, launcher, dir.file("output"), [&] {
        handheldPaths.buttons = buttons.c_str();
        handheldPaths.registers = memory.c_str();
        ButtonDevice pad{TEST_MODE_GATED};
        if (!pad.isOpen() || platformOpenRegisters() < 0) _exit(98);
        if (open(library.c_str(), O_RDONLY) < 0) _exit(97);  // as SDL or a library would
        platformStartLauncher();
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the launcher ran";
    const std::string open = readFile(dir.file("open"));
    EXPECT_NE(open.find(launcher), std::string::npos) << open;  // the shell reads its script
    for (const std::string& path : {buttons, memory, library})
        EXPECT_EQ(open.find(path), std::string::npos) << path << " passed on:\n" << open;
}

TEST(HandheldLauncher, TheLauncherTakesOverFromItsOwnFolder) {
    TempDir dir;
    const std::string launcher = dir.file("launcher");
    writeScript(launcher, "#!/bin/sh\npwd > where\nexit 7\n");
    const std::string missing = dir.file("none");
    const int RETURNED = IN_CHILD_RETURNED;
    struct {
        const char* what;
        const std::string& launcher;
        bool fatal;  // through the game's fatal exit rather than directly
        int status;
        const char* output;
    } cases[] = {
        {"launcher there", launcher, false, 7, ""},
        {"launcher missing", missing, false, RETURNED, ""},
        {"fatal exit", launcher, true, 7, "IMAGE LOAD ERROR: cursor\n"},
    };
    for (const auto& c : cases) {
        fs::remove(dir.path / "where");
        const std::string output = dir.file("output");
        int status = inChild(dir, c.launcher, output, [&c] {
            if (c.fatal) game.fatalExit(EXIT_IMAGE, "cursor");
            platformStartLauncher();
        });
        ASSERT_TRUE(WIFEXITED(status)) << c.what << ": status " << status;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what;
        EXPECT_EQ(readFile(output), c.output) << c.what;
        if (c.status == RETURNED) continue;
        EXPECT_EQ(readFile(dir.file("where")), dir.path.string() + "\n") << c.what;
    }
}

}  // namespace
