/*
 * Implements the test helpers: a temporary folder per test, reading a whole file, and running a
 * check in a forked child so that a crash, a hang or a file-size limit cannot stop the run. The
 * folder name joins the process id with a counter, and the folder is removed both on creation and
 * on destruction.
 */
#include "test_support.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace duskwheel::test {

TempDir::TempDir() {
    // The counter keeps the folders of one process apart, and the pid keeps parallel processes
    // apart.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("duskwheel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Anything left behind by an earlier process with the same pid is removed first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempDir::Read(const std::string& name) const {
    return ReadFile(File(name));
}

std::vector<std::string> TempDir::Names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
        out.push_back(e.path().filename().string());
    }
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int InChild(const std::function<int()>& check, unsigned seconds) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return kNoChild; // the check did not run: it cannot have passed
    }
    if (pid == 0) {
        ::alarm(seconds);
        int status = 99;
        try {
            status = check();
        } catch (...) {
            // An escaping exception becomes 98 instead of unwinding into the forked copy of the
            // test runner. _exit then leaves without running the parent's exit handlers.
            status = 98;
        }
        ::_exit(status);
    }
    int status = 0;
    // A wait interrupted by a signal is retried. Any other failure gives kNoChild.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return kNoChild;
        }
    }
    if (WIFSIGNALED(status)) {
        return 200 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}

void LimitFileSize(std::size_t bytes) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace duskwheel::test
