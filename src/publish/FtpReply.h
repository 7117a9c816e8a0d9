#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace ardok {

// One complete server reply: its three-digit code and its lines (one for a
// single-line reply), without line ends.
struct FtpReply {
    int Code = 0;
    QStringList Lines;

    // The reply as the user sees it in a failure: its lines, one per line.
    QString Text() const { return Lines.join(QLatin1Char('\n')); }
    bool IsPreliminary() const { return Code >= 100 && Code < 200; }
    bool IsPositive() const { return Code >= 200 && Code < 400; }
};

// Cuts the control connection's bytes into replies. A multi-line reply ("123-")
// ends only at a line that starts with the same code and a space; lines between
// are text, whatever they start with.
class FtpReplyParser {
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    static constexpr int kMaxReplyLines = 10000;
    static constexpr qsizetype kMaxReplyBytes = 1024 * 1024; // with its line ends

    void Append(const QByteArray& bytes) { buffer_.append(bytes); }
    // The next complete reply, or nothing while one is incomplete or after a
    // fault (Failed() then says so, and Fault() why).
    std::optional<FtpReply> Next();
    bool Failed() const { return !fault_.isEmpty(); }
    const QString& Fault() const { return fault_; }
    void Reset();

private:
    QByteArray buffer_;
    qsizetype scanned_ = 0; // bytes of buffer_ already searched for a line end
    FtpReply pending_;      // a multi-line reply still open
    bool inMultiLine_ = false;
    qsizetype pendingBytes_ = 0; // bytes of pending_ as they came
    QString fault_;
};

} // namespace ardok
