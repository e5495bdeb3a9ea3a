// Runs a zanthor-server binary as a child process for the tests and the load test: waits
// for its "listening on HOST:PORT" line, stops it with a signal, reports its exit status
// and its peak memory.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace zserver {

class ServerProcess {
public:
    ~ServerProcess();
    // prefix: arguments run before the binary (for example taskset -c 0,1).
    bool Start(const std::string& binary, const std::vector<std::string>& args, const std::vector<std::string>& env = {},
               const std::vector<std::string>& prefix = {});
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    // Peak resident memory of the server in KiB (VmHWM), 0 when unknown.
    long PeakKiB() const;
    // Sends the signal and waits; the exit code, or 128 + signal when killed.
    int Stop(int signal);
    // Everything the server wrote so far.
    std::string Output() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string log_;
};

}  // namespace zserver
