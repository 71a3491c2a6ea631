#pragma once
// Several processes working on the same files at once, for tests of what
// two copies of the program do to each other. For tests without an
// application object: the children are forked.
#include <QList>

#include <functional>

// Runs body(0) to body(count - 1), each in a child process of its own; all
// of them begin together, once every child exists. A child ends with status
// 0 when its body returns true, 1 when it returns false or throws. Returns
// the children's exit statuses in order; -1 for a child that was still
// running after limitMs and was killed, or that ended by a signal.
QList<int> RunProcesses(int count, const std::function<bool(int index)> &body, int limitMs = 120000);
