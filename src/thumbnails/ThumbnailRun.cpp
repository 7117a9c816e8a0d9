#include "ThumbnailRun.h"

#include "FailureText.h"
#include "TemporaryFiles.h"
#include "ThumbnailNaming.h"
#include "WebCopyNaming.h"
#include "WorkThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace ardok {

namespace fs = std::filesystem;

namespace {

// One kind of copy the run makes: its folder and size, and whether that
// folder is there to take them (else the reason for every picture).
struct CopyKind {
    bool Wanted = false;
    fs::path Folder;
    int Size = 0;
    std::string FolderFailure;
};

CopyKind PrepareKind(const ThumbnailRequest& request, const char* folderName, int size) {
    CopyKind kind;
    kind.Wanted = size > 0;
    kind.Size = size;
    if (!kind.Wanted)
        return kind;
    // Paths are UTF-8 in and out (u8path, u8string), also on Windows.
    kind.Folder = fs::u8path(request.Folder) / folderName;
    std::error_code error;
    fs::create_directories(kind.Folder, error);
    if (error || !fs::is_directory(kind.Folder, error)) {
        kind.FolderFailure =
            "cannot make the folder " + kind.Folder.u8string() + ": " +
            fileio::ErrorText(error ? error : std::make_error_code(std::errc::not_a_directory));
        return kind;
    }
    // Left by a run that was killed while it wrote.
    fileio::RemoveStaleTemporaryFiles(kind.Folder.u8string());
    return kind;
}

} // namespace

std::vector<PictureCopies> MakePictureCopies(const ThumbnailRequest& request,
                                             const PictureDecoder& decoder,
                                             ThumbnailProgress* progress) {
    const std::size_t count = request.Pictures.size();
    std::vector<PictureCopies> results(count);
    if (count == 0)
        return results;

    CopyKind thumbnails = PrepareKind(request, kThumbnailFolderName, request.Size);
    CopyKind webCopies = PrepareKind(request, kWebCopyFolderName, request.WebCopySize);

    const auto make = [&](std::size_t i) {
        const std::string& name = request.Pictures[i];
        PictureCopies copies;
        // The copies to make, and where each one's result goes.
        std::vector<CopyTarget> targets;
        std::vector<ThumbnailResult*> into;
        if (webCopies.Wanted && webCopies.FolderFailure.empty()) {
            CopyTarget target;
            target.Path = (webCopies.Folder / fs::u8path(name + ".jpg")).u8string();
            target.Size = webCopies.Size;
            target.Quality = kWebCopyQuality;
            target.CarriesProfile = true;
            target.Noun = "web copy";
            target.CountedInBudget = true;
            targets.push_back(target);
            into.push_back(&copies.WebCopy);
        }
        if (thumbnails.Wanted && thumbnails.FolderFailure.empty()) {
            CopyTarget target;
            target.Path = (thumbnails.Folder / fs::u8path(name + ".jpg")).u8string();
            target.Size = thumbnails.Size;
            targets.push_back(target);
            into.push_back(&copies.Thumbnail);
        }
        copies.WebCopy.Error = webCopies.FolderFailure;
        copies.Thumbnail.Error = thumbnails.FolderFailure;
        if (targets.empty())
            return copies;
        try {
            const std::vector<ThumbnailResult> made = MakeCopiesOfPicture(
                (fs::u8path(request.Folder) / fs::u8path(name)).u8string(), targets, decoder);
            for (std::size_t k = 0; k < made.size(); ++k)
                *into[k] = made[k];
        } catch (const std::exception& failure) {
            for (ThumbnailResult* result : into)
                result->Error = fileio::FailureText(failure);
        }
        return copies;
    };
    const auto report = [&](std::size_t i, const PictureCopies& copies) {
        if (progress != nullptr)
            progress->CopiesDone(i, request.Pictures[i], copies);
    };

    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable doneChanged;
    std::vector<char> done(count, 0);
    const auto work = [&](int) {
        for (std::size_t i = next++; i < count; i = next++) {
            PictureCopies copies = make(i);
            std::lock_guard<std::mutex> lock(mutex);
            results[i] = std::move(copies);
            done[i] = 1;
            doneChanged.notify_one();
        }
    };
    // The processors this process may run on, not all the machine has.
    const std::size_t threads =
        std::min(static_cast<std::size_t>(WorkThreadCount(request.Threads)), count);
    WorkerThreads workers(static_cast<int>(threads), work, request.Factory);
    if (workers.Started() == 0) {
        // No worker could start: the calling thread makes them one by one.
        for (std::size_t i = 0; i < count; ++i) {
            results[i] = make(i);
            report(i, results[i]);
        }
        return results;
    }
    // Reports in order while the workers go on.
    try {
        for (std::size_t reported = 0; reported < count; ++reported) {
            std::unique_lock<std::mutex> lock(mutex);
            doneChanged.wait(lock, [&] { return done[reported] != 0; });
            const PictureCopies copies = results[reported];
            lock.unlock();
            report(reported, copies);
        }
    } catch (...) {
        // A listener that gives up ends the run: no new pictures are started,
        // and the workers are joined as they go.
        next = count;
        throw;
    }
    workers.Join();
    return results;
}

std::vector<ThumbnailResult> MakeThumbnails(const ThumbnailRequest& request,
                                            const PictureDecoder& decoder,
                                            ThumbnailProgress* progress) {
    ThumbnailRequest thumbnailsOnly = request;
    thumbnailsOnly.WebCopySize = 0;
    const std::vector<PictureCopies> copies = MakePictureCopies(thumbnailsOnly, decoder, progress);
    std::vector<ThumbnailResult> results;
    results.reserve(copies.size());
    for (const PictureCopies& picture : copies)
        results.push_back(picture.Thumbnail);
    return results;
}

} // namespace ardok
