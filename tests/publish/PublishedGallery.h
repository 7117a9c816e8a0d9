#pragma once

#include "CreateCommand.h"
#include "FtpTestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ardok::test {

// A gallery made by the create command out of the sample pictures and two
// awkwardly named copies, with a background picture, a sound for every picture
// and (where the build makes them) thumbnails; and a copy of it served from
// web/trip/ beside a page outside the gallery, which its footer links to.
class PublishedGallery {
public:
    static constexpr const char* kIndexName = "trip #1 & more.html";

    PublishedGallery() {
        if (!local_.isValid() || !web_.isValid() || !elsewhere_.isValid())
            return;
        const QDir samples(QStringLiteral(ARDOK_SAMPLE_PICTURES_DIR));
        for (const QString& name : samples.entryList(QDir::Files))
            QFile::copy(samples.filePath(name), local_.filePath(name));
        QFile::copy(samples.filePath("sunrise.jpg"), local_.filePath(QStringLiteral("čaj #1.jpg")));
        QFile::copy(samples.filePath("tiles.gif"), local_.filePath("a b.gif"));
        const QString background = elsewhere_.filePath("paper.gif");
        QFile::copy(samples.filePath("Shapes.GIF"), background);
        for (const QString& picture : QDir(local_.path()).entryList(QDir::Files)) {
            const QString sound = picture.left(picture.lastIndexOf(QLatin1Char('.'))) + ".mp3";
            WriteFile(local_.filePath(sound), "ID3 sound of " + picture.toUtf8());
        }

        std::vector<std::string> words = {"--name",
                                          "trip #1 & more",
                                          "--title",
                                          "Poletje čšž –",
                                          "--mp3",
                                          "--background-picture",
                                          background.toStdString(),
                                          "--home-page",
                                          "/elsewhere.html",
                                          "--quiet"};
#ifdef ARDOK_WITH_THUMBNAILS
        words.push_back("--thumbnails");
#endif
        words.push_back(local_.path().toStdString());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        std::ostringstream out, err;
        made_ = RunCreateCommand(static_cast<int>(argv.size()), argv.data(), out, err) == 0;
        EXPECT_TRUE(made_) << err.str();

        WriteFile(web_.filePath("elsewhere.html"), "<HTML>not the gallery</HTML>");
        for (const QString& file : Files())
            WriteFile(Served(file), ReadFile(local_.filePath(file)));
    }

    bool Made() const {
        return made_;
    }
    QString Folder() const {
        return local_.path();
    }
    QString WebRoot() const {
        return web_.path();
    }
    // A file of the served copy, by its path inside the gallery.
    QString Served(const QString& file) const {
        return web_.filePath("trip/" + file);
    }
    QUrl Index(const QUrl& server) const {
        return IndexIn(server.resolved(QUrl("/trip/")));
    }
    // The index page's address in a folder on a server.
    static QUrl IndexIn(const QUrl& folder) {
        return folder.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(kIndexName))));
    }

    // The gallery's files by their paths inside it ("thumbs/a b.gif.jpg"), hidden
    // ones left out.
    QStringList Files() const {
        QStringList files;
        QDirIterator it(local_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(local_.path()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // Cuts a served file down to half its length.
    void CutServed(const QString& file) const {
        const QByteArray bytes = ReadFile(Served(file));
        WriteFile(Served(file), bytes.left(bytes.size() / 2));
    }

private:
    QTemporaryDir local_, web_, elsewhere_;
    bool made_ = false;
};

} // namespace ardok::test
