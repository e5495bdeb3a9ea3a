/*
 * Starts a server as a child with its output sent to a temporary file, then polls that file to
 * learn the port it listens on. pid_ ties the methods together: it is positive while there is a
 * child to signal and reap, and -1 once the child has been collected. Memory has to be read before
 * Stop, which gives up the pid.
 */
#include "ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace zserver {

ServerProcess::~ServerProcess() {
    if (pid_ > 0) Stop(SIGKILL);
    if (!log_.empty()) std::remove(log_.c_str());
}

bool ServerProcess::Start(const std::string& binary, const std::vector<std::string>& args, const std::vector<std::string>& env,
                          const std::vector<std::string>& prefix) {
    char tmpl[] = "/tmp/zanthor-server-log-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0) return false;
    log_ = tmpl;
    std::vector<std::string> argv = prefix;
    argv.push_back(binary);
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        // putenv keeps the pointer itself, so the strings must stay alive until execvp.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> a;
        for (auto& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        execvp(a[0], a.data());
        // Reached only when execvp fails; _exit skips the exit handlers and buffered output
        // inherited from the parent.
        _exit(127);
    }
    close(fd);
    if (pid_ < 0) return false;
    // 600 rounds of 50 ms allow about 30 seconds for startup.
    for (int i = 0; i < 600; ++i) {
        const std::string out = Output();
        if (auto at = out.find("listening on "); at != std::string::npos) {
            const auto eol = out.find('\n', at);
            // Waiting for the line end keeps a half-written port from being read.
            if (eol != std::string::npos) {
                port_ = std::atoi(out.substr(out.rfind(':', eol) + 1, eol).c_str());
                return port_ > 0;
            }
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped, so its pid must not be signalled later.
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // On a timeout the child is still running and pid_ stays set, so Stop or the destructor can
    // end it.
    return false;
}

long ServerProcess::PeakKiB() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

int ServerProcess::Stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child ended by SIGKILL (9) reports 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ServerProcess::Output() const {
    std::ifstream in(log_);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace zserver
