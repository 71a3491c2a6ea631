#pragma once
// Failures that end a handler with the standard error message.
#include <QString>
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Ends a handler silently: the user has been told already, or needs no word.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override { return "aborted"; }
};
[[noreturn]] inline void Abort()
{
    throw EAbort();
}

// A file that cannot be opened, read or written.
class FileError : public Exception {
public:
    using Exception::Exception;
};

// A text that is no whole number.
class ConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace platform
