/*
 * Forks the children and holds them at a pipe until all of them exist, then polls them until each
 * has ended or the time is up, and kills the rest. runChild waits for the pipe to close, runs the
 * body and exits with its result.
 */
#include "processes.h"

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <exception>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void runChild(int startFd, int index, const std::function<bool(int)> &body)
{
    // The parent closes its end of the pipe when all children exist.
    char byte;
    // read returns 0 only once every write end is closed: each child closes its own copy before it
    // comes here, and the parent closes its copy after the last fork.
    while (::read(startFd, &byte, 1) > 0) {}
    ::close(startFd);
    bool ok = false;
    try {
        ok = body(index);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "process %d: %s\n", index, error.what());
    } catch (...) {
        std::fprintf(stderr, "process %d: unknown exception\n", index);
    }
    // No exit handlers: they belong to the parent's test run.
    ::_exit(ok ? 0 : 1);
}

} // namespace

QList<int> RunProcesses(int count, const std::function<bool(int)> &body, int limitMs)
{
    int start[2];
    if (::pipe(start) != 0)
        return QList<int>(count, -1);
    // Output still buffered before the fork would otherwise be written once by each child as well.
    std::fflush(nullptr);
    QList<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(start[1]);
            runChild(start[0], i, body);
        }
        // A failed fork stores -1; the loops skip it and its status stays -1.
        children.append(pid);
    }
    ::close(start[0]);
    ::close(start[1]);

    QList<int> statuses(count, -1);
    QList<bool> ended(count, false);
    QElapsedTimer clock;
    clock.start();
    int running = 0;
    for (int i = 0; i < count; ++i)
        running += children[i] > 0 ? 1 : 0;
    while (running > 0 && clock.elapsed() < limitMs) {
        for (int i = 0; i < count; ++i) {
            if (children[i] <= 0 || ended[i])
                continue;
            int status = 0;
            if (::waitpid(children[i], &status, WNOHANG) == children[i]) {
                ended[i] = true;
                --running;
                // A child ended by a signal counts as -1.
                statuses[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        if (running > 0)
            QThread::msleep(10);
    }
    for (int i = 0; i < count; ++i) {
        // Each child still running is killed and then reaped, so none is left behind as a zombie.
        if (children[i] > 0 && !ended[i]) {
            ::kill(children[i], SIGKILL);
            ::waitpid(children[i], nullptr, 0);
        }
    }
    return statuses;
}
