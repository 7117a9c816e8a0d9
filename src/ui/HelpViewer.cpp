#include "HelpViewer.h"

#include "WindowPlacement.h"

#include <QFileInfo>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ardok {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Ardok Folimar"));
    Browser = new QTextBrowser(this);
    Browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    resize(560, 600);
}

bool HelpViewer::ShowContents(const QString& helpFile) {
    return ShowTopic(helpFile, 0);
}

bool HelpViewer::ShowTopic(const QString& helpFile, int topic, const QWidget* placeBeside,
                           const QString& section) {
    const QFileInfo info(helpFile);
    if (!info.isFile() || !info.isReadable())
        return false;

    if (!isVisible() && placeBeside) {
        const QScreen* screen = placeBeside->screen();
        // Decorations as the other window has them; this one has none yet.
        const QSize decorations = placeBeside->frameGeometry().size() - placeBeside->size();
        const QRect frame = PlaceBeside(placeBeside->frameGeometry(), size() + decorations,
                                        screen->availableGeometry());
        resize(frame.size() - decorations);
        move(frame.topLeft());
    }
    // Shown first, so the browser has its size when it scrolls to the topic;
    // one that is open already, even minimised, comes to the front.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();

    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (topic != 0)
        url.setFragment(QString::number(topic));
    // The help files are HTML whatever their extension says.
    Browser->setSource(url, QTextDocument::HtmlResource);
    if (topic != 0) {
        Browser->scrollToAnchor(QString::number(topic));
        if (!section.isEmpty())
            Browser->scrollToAnchor(QString::number(topic) + QLatin1Char('-') + section);
    } else {
        Browser->moveCursor(QTextCursor::Start);
        Browser->ensureCursorVisible();
    }

    const QString title = Browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Ardok Folimar") : title);
    file_ = info.absoluteFilePath();
    topic_ = topic;
    return true;
}

QString HelpViewer::CurrentFile() const {
    return file_;
}

int HelpViewer::CurrentTopic() const {
    return topic_;
}

} // namespace ardok
