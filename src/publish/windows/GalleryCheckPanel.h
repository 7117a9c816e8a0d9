#pragma once

#include "GalleryCheck.h"
#include "GalleryCheckReporter.h"
#include "GalleryToCheck.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ardok {

class LanguageTexts;
class UserDialogs;

// The upload window's check of the published gallery: the gallery folder's web
// address, a button that fetches the gallery as a visitor gets it, how far the
// check has come, then one line per problem with what to do about it and the
// summary. When the server labels the pages with a wrong charset, a button
// writes the .htaccess line that sets it right into the gallery folder, for the
// next upload to send.
class GalleryCheckPanel : public QWidget, private GalleryCheckReporter {
    Q_OBJECT
public:
    // localFolder: the folder the upload window shows now.
    GalleryCheckPanel(UserDialogs& dialogs, std::function<QString()> localFolder,
                      QWidget* parent = nullptr);

    // The index page written last in this run, empty while there is none.
    void SetLastGallery(std::function<QString()> lastGallery) {
        lastGallery_ = std::move(lastGallery);
    }
    void SetLanguageTexts(const LanguageTexts* texts) { texts_ = texts; }
    // Texts 946-948; a finished check's report is told again in the language.
    void ApplyLanguageTexts(const LanguageTexts& texts);
    void SetLimits(const GalleryCheckLimits& limits) { check_.SetLimits(limits); }

    // Checks the gallery at the web address, ending a check that runs; false
    // when the address is no web address.
    bool StartCheck();
    // After a publish: checks when a web address is kept and the window is
    // open, else does nothing.
    void CheckAfterPublish();
    // Ends a running check; what it had found is not shown.
    void Cancel();
    bool IsChecking() const { return check_.IsRunning(); }
    // What the last check reported, as "ardok-folimar check" prints it.
    const QStringList& Report() const { return report_; }
    const GalleryToCheck& Checked() const { return checked_; }

    QLabel* WebAddressLabel;
    QLineEdit* WebAddressEdit; // the stored value "webaddress"
    QPushButton* CheckButton;
    QPushButton* HtaccessButton; // only while pages are labelled with a wrong charset
    QLabel* ProgressLabel;       // how far a check has come, then its summary
    QPlainTextEdit* ResultsView; // the problems and remedies; hidden while there are none

private:
    void Progress(int checked, int known) override;
    void Problem(const GalleryProblem& problem) override;
    void Finished(const GalleryCheckSummary& summary) override;
    void Clear();
    void ShowReport(); // the finished check's report, in the current language
    void WriteHtaccess();
    const LanguageTexts& Texts() const;
    QString Text(int number) const;

    UserDialogs& dialogs_;
    std::function<QString()> localFolder_;
    std::function<QString()> lastGallery_;
    const LanguageTexts* texts_ = nullptr;
    GalleryCheck check_;
    GalleryToCheck checked_;
    QList<GalleryProblem> problems_;
    GalleryCheckSummary summary_;
    QStringList report_;
    QString htaccessCharset_;
};

} // namespace ardok
