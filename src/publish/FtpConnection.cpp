#include "FtpConnection.h"

#include "RemoteListing.h"
#include "TrustStore.h"

#include <QLocale>
#include <QTimeZone>

namespace ardok {

namespace {

FtpSecurity SecurityOf(PublishProtocol protocol) {
    switch (protocol) {
    case PublishProtocol::Ftp:
        return FtpSecurity::Plain;
    case PublishProtocol::FtpTlsRequired:
        return FtpSecurity::TlsRequired;
    default:
        return FtpSecurity::TlsWhenOffered;
    }
}

// "Jan 5 12:00" (this year or the last) or "Jan 5 2024".
QDateTime ListingTime(const QString& month, const QString& day, const QString& timeOrYear) {
    const QLocale c = QLocale::c();
    const QString text = month + QLatin1Char(' ') + day;
    if (timeOrYear.contains(QLatin1Char(':'))) {
        const QDate today = QDate::currentDate();
        QDate date = c.toDate(text + QLatin1Char(' ') + QString::number(today.year()),
                              QStringLiteral("MMM d yyyy"));
        if (date.isValid() && date > today.addDays(1))
            date = date.addYears(-1);
        const QTime time = c.toTime(timeOrYear, QStringLiteral("H:mm"));
        return date.isValid() && time.isValid() ? QDateTime(date, time, QTimeZone::utc())
                                                : QDateTime();
    }
    const QDate date = c.toDate(text + QLatin1Char(' ') + timeOrYear, QStringLiteral("MMM d yyyy"));
    return date.isValid() ? QDateTime(date, QTime(0, 0), QTimeZone::utc()) : QDateTime();
}

} // namespace

std::optional<RemoteItem> RemoteItemOfListingLine(const QString& line) {
    const auto entry = ParseListingLine(line);
    if (!entry)
        return std::nullopt;
    RemoteItem item;
    item.Name = entry->Name;
    item.IsFolder = entry->IsFolder;
    item.IsLink = line.startsWith(QLatin1Char('l'));
    const QStringList fields = line.simplified().split(QLatin1Char(' '));
    if (fields.size() >= 9) {
        bool ok = false;
        const qint64 size = fields[4].toLongLong(&ok);
        item.Size = ok ? size : -1;
        item.Modified = ListingTime(fields[5], fields[6], fields[7]);
    }
    return item;
}

std::optional<RemoteItem> RemoteItemOfMachineLine(const QString& line) {
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    if (space <= 0 || space + 1 >= line.size())
        return std::nullopt;
    RemoteItem item;
    item.Name = line.mid(space + 1);
    QString type;
    for (const QString& fact : line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = fact.section(QLatin1Char('='), 0, 0).toLower();
        const QString value = fact.section(QLatin1Char('='), 1);
        if (name == QLatin1String("type")) {
            type = value.toLower();
        } else if (name == QLatin1String("size")) {
            bool ok = false;
            const qint64 size = value.toLongLong(&ok);
            item.Size = ok && size >= 0 ? size : -1;
        } else if (name == QLatin1String("modify")) {
            item.Modified = ParseFtpTime(value);
            item.ExactTime = item.Modified.isValid();
        }
    }
    if (type == QLatin1String("cdir") || type == QLatin1String("pdir") || type.isEmpty() ||
        item.Name == QLatin1String(".") || item.Name == QLatin1String(".."))
        return std::nullopt;
    item.IsFolder = type == QLatin1String("dir");
    item.IsLink = type.contains(QLatin1String("link"));
    return item;
}

FtpConnection::FtpConnection(QObject* parent) : Connection(parent) {
    connect(&client_, &FtpClient::Finished, this, &FtpConnection::OnFinished);
    connect(&client_, &FtpClient::ListItem, this, [this](const QString& line) {
        const auto item = listing_ == FtpListing::Machine ? RemoteItemOfMachineLine(line)
                                                          : RemoteItemOfListingLine(line);
        if (item && item->Name != QLatin1String(".") && item->Name != QLatin1String(".."))
            emit Item(*item);
    });
    connect(&client_, &FtpClient::Stated, this, [this](qint64 size, const QDateTime& modified) {
        RemoteItem item;
        item.Name = statName_;
        item.Size = size;
        item.Modified = modified;
        item.ExactTime = modified.isValid();
        emit Item(item);
    });
    connect(&client_, &FtpClient::Retrieved, this, &Connection::Fetched);
    connect(&client_, &FtpClient::WorkingFolder, this,
            [this](const QString& path) { folder_ = path; });
    connect(&client_, &FtpClient::PacketSent, this, &Connection::Progress);
    connect(&client_, &FtpClient::PlainFallback, this, &Connection::PlainFallback);
    connect(&client_, &FtpClient::Disconnected, this, &Connection::Closed);
}

QString FtpConnection::HostKey() const {
    const auto endpoint = ParseFtpEndpoint(options_.HostField);
    return endpoint ? TrustStore::HostKey(*endpoint) : QString();
}

void FtpConnection::SetPassive(bool passive) {
    options_.Passive = passive;
    client_.SetPassive(passive);
}

bool FtpConnection::LogIn() {
    if (client_.IsBusy())
        return false;
    client_.SetHost(options_.HostField);
    client_.SetUser(options_.User);
    client_.SetPassword(options_.Password);
    client_.SetPassive(options_.Passive);
    if (options_.Timeouts)
        client_.SetTimeouts(*options_.Timeouts);
    client_.SetSecurity(SecurityOf(options_.Protocol));
    client_.SetExtraAuthorities(options_.ExtraAuthorities);
    QList<QByteArray> accepted;
    QStringList fingerprints = options_.TrustedFingerprints;
    if (!options_.CertificatesFile.isEmpty())
        fingerprints << TrustStore(options_.CertificatesFile).Remembered(HostKey());
    for (const QString& fingerprint : fingerprints) {
        const QString normal = NormalFingerprint(fingerprint);
        if (normal.size() == 95) // 32 bytes as colon-separated hex
            accepted << QByteArray::fromHex(normal.toLatin1());
    }
    client_.SetAcceptedCertificates(accepted);
    loggingIn_ = true;
    return client_.Connect();
}

void FtpConnection::OnFinished(const FtpResult& result) {
    if (listingExact_) {
        listingExact_ = false;
        // A server that takes "-a" for a name, or refuses it: the plain listing.
        if (!result.Ok && result.Failure == FtpFailure::ServerReply &&
            listing_ == FtpListing::Hidden && client_.IsConnected()) {
            listing_ = FtpListing::Plain;
            if (client_.List(FtpListing::Plain))
                return;
        }
    }
    if (loggingIn_) {
        loggingIn_ = false;
        peer_ = client_.Peer();
        if (result.Failure == FtpFailure::Untrusted && !options_.CertificatesFile.isEmpty()) {
            const QString remembered = TrustStore(options_.CertificatesFile).Remembered(HostKey());
            if (!remembered.isEmpty() && remembered != peer_.Fingerprint)
                peer_.Remembered = remembered;
        }
    }
    emit Finished(result);
}

bool FtpConnection::TrustPeer(QString* error) {
    if (peer_.Type != PeerIdentity::Kind::Certificate || peer_.Changed() ||
        options_.CertificatesFile.isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no certificate to remember");
        return false;
    }
    return TrustStore(options_.CertificatesFile).Remember(HostKey(), peer_.Fingerprint, error);
}

bool FtpConnection::LogOut() {
    return client_.Disconnect();
}
bool FtpConnection::List() {
    if (client_.IsBusy())
        return false;
    listing_ = FtpListing::Plain;
    return client_.List();
}
bool FtpConnection::ListExact() {
    if (client_.IsBusy())
        return false;
    listing_ = client_.Features().Mlsd ? FtpListing::Machine : FtpListing::Hidden;
    listingExact_ = true;
    return client_.List(listing_);
}
bool FtpConnection::Stat(const QString& name) {
    if (client_.IsBusy())
        return false;
    statName_ = name;
    return client_.Stat(name);
}
bool FtpConnection::Fetch(const QString& name, qint64 limit) {
    return client_.Retrieve(name, limit);
}
bool FtpConnection::PrintFolder() {
    return client_.PrintDir();
}
bool FtpConnection::ChangeDir(const QString& folder) {
    return client_.ChangeDir(folder);
}
bool FtpConnection::MakeDir(const QString& folder) {
    return client_.MakeDir(folder);
}
bool FtpConnection::Send(const QString& localPath, const QString& remoteName, qint64 offset) {
    return client_.Upload(localPath, remoteName, offset);
}
bool FtpConnection::Rename(const QString& from, const QString& to) {
    return client_.Rename(from, to);
}
bool FtpConnection::Remove(const QString& name) {
    return client_.Remove(name);
}

void FtpConnection::Abort() {
    // Ending the login is what a Disconnect during it does.
    if (client_.IsBusy() && !client_.IsConnected())
        client_.Disconnect();
}

} // namespace ardok
