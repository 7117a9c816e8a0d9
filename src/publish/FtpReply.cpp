#include "FtpReply.h"

namespace ardok {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The code of a line that starts with three digits, or 0.
int CodeOf(const QByteArray& line) {
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]))
        return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

} // namespace

std::optional<FtpReply> FtpReplyParser::Next() {
    while (!Failed()) {
        const qsizetype end = buffer_.indexOf('\n', scanned_);
        if (end < 0) {
            scanned_ = buffer_.size();
            if (buffer_.size() > kMaxLineBytes)
                fault_ = QStringLiteral("The server sent a reply line longer than 64 KiB");
            return std::nullopt;
        }
        if (end > kMaxLineBytes) {
            fault_ = QStringLiteral("The server sent a reply line longer than 64 KiB");
            return std::nullopt;
        }
        QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 1);
        const qsizetype lineBytes = end + 1;
        scanned_ = 0;
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = QString::fromUtf8(line);
        const int code = CodeOf(line);

        if (inMultiLine_) {
            pendingBytes_ += lineBytes;
            if (pendingBytes_ > kMaxReplyBytes) {
                fault_ = QStringLiteral("The server sent a reply larger than 1 MiB");
                return std::nullopt;
            }
            pending_.Lines << text;
            if (code == pending_.Code && line.size() >= 4 && line[3] == ' ') {
                inMultiLine_ = false;
                FtpReply done = std::move(pending_);
                pending_ = FtpReply{};
                return done;
            }
            if (pending_.Lines.size() > kMaxReplyLines) {
                fault_ = QStringLiteral("The server sent a reply of more than 10000 lines");
                return std::nullopt;
            }
            continue;
        }
        if (code < 100 || (line.size() > 3 && line[3] != ' ' && line[3] != '-')) {
            fault_ = QStringLiteral("The server sent a line that is no reply: ") + text.left(200);
            return std::nullopt;
        }
        FtpReply reply;
        reply.Code = code;
        reply.Lines << text;
        if (line.size() > 3 && line[3] == '-') {
            pending_ = std::move(reply);
            pendingBytes_ = lineBytes;
            inMultiLine_ = true;
            continue;
        }
        return reply;
    }
    return std::nullopt;
}

void FtpReplyParser::Reset() {
    buffer_.clear();
    scanned_ = 0;
    pending_ = FtpReply{};
    inMultiLine_ = false;
    pendingBytes_ = 0;
    fault_.clear();
}

} // namespace ardok
