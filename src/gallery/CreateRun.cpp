#include "CreateRun.h"

#include "IndexPageWriter.h"
#include "IndexThumbnails.h"
#include "JpegGifDecoder.h"
#include "LanguageTexts.h"
#include "PageEncoding.h"
#include "PageFile.h"
#include "PageNaming.h"
#include "PicturePageWriter.h"

#include <exception>

namespace ardok {

namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// Encoding or writing failing for any reason is a write error of that page. The
// base name names files in the gallery folder: one holding a separator would
// put pages into another folder, so the file system's refusal is given for it.
bool WritePage(const std::string& folder, const std::string& fileName,
               const std::vector<std::string>& lines) {
    for (char c : fileName)
        if (IsSeparator(c))
            return false;
    try {
        return ReplaceFileAtomically(JoinFolderPath(folder, fileName), EncodePage(lines));
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::string JoinFolderPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (IsSeparator(folder.back()))
        return folder + name;
#ifdef _WIN32
    return folder + '\\' + name;
#else
    return folder + '/' + name;
#endif
}

CreateResult RunCreate(const std::vector<GalleryEntry>& entries, const GallerySettings& settings,
                       const LanguageTexts& texts, CreateReporter& reporter) {
    CreateResult result;
    for (const auto& entry : entries)
        if (entry.Selected)
            ++result.Selected;
    const int count = result.Selected;
    if (count == 0) {
        reporter.ShowError(texts[404]);
        return result;
    }

    // Thumbnails come first, one step of the bar each, then the pages.
    reporter.ProgressStart(settings.Thumbnails ? 2 * count : count);
    try {
        std::vector<IndexThumbnail> thumbnails;
        std::vector<ThumbnailFailure> thumbnailFailures;
        if (settings.Thumbnails) {
            std::vector<std::string> pictures;
            for (const auto& entry : entries)
                if (entry.Selected)
                    pictures.push_back(entry.Name);
            const JpegGifDecoder decoder;
            thumbnails =
                MakeIndexThumbnails(pictures, settings, decoder, reporter, thumbnailFailures);
        }

        int k = 0;
        for (const auto& entry : entries) {
            if (!entry.Selected)
                continue;
            ++k;
            std::vector<std::string> page;
            try {
                page = BuildPicturePage(settings, entry.Name, k, count);
            } catch (const PictureSizeError& error) {
                result.Stopped = true;
                reporter.ShowFailure(error.what());
                reporter.ProgressHide();
                return result;
            }
            if (WritePage(settings.Folder, PicturePageFileName(settings.BaseName, k, count),
                          page)) {
                ++result.PagesWritten;
            } else {
                ++result.PagesFailed;
                reporter.ShowError(texts[401]);
            }
            reporter.ProgressAdvance();
        }

        const std::string indexName = IndexPageFileName(settings.BaseName);
        const std::string indexPath = JoinFolderPath(settings.Folder, indexName);
        if (WritePage(settings.Folder, indexName, BuildIndexPage(settings, count, thumbnails))) {
            result.IndexWritten = true;
            result.LastGalleryPath = indexPath;
            reporter.GalleryWritten(indexPath);
        } else {
            reporter.ShowError(texts[402]);
        }

        result.ThumbnailsFailed = static_cast<int>(thumbnailFailures.size());
        if (!thumbnailFailures.empty())
            reporter.ShowThumbnailFailures(
                thumbnailFailures,
                ThumbnailFailureMessage(texts[text::kThumbnailsNotMade], thumbnailFailures));

        if (result.FinishedDue())
            reporter.ShowFinished();
    } catch (...) {
        // Whatever ends the run early, the progress bar does not stay behind.
        reporter.ProgressHide();
        throw;
    }
    reporter.ProgressHide();
    return result;
}

} // namespace ardok
