#include "ThumbnailRun.h"

#include "FailureText.h"
#include "TemporaryFiles.h"
#include "ThumbnailNaming.h"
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

std::vector<ThumbnailResult> MakeThumbnails(const ThumbnailRequest& request,
                                            const PictureDecoder& decoder,
                                            ThumbnailProgress* progress) {
    const std::size_t count = request.Pictures.size();
    std::vector<ThumbnailResult> results(count);
    if (count == 0)
        return results;

    // Paths are UTF-8 in and out (u8path, u8string), also on Windows.
    const fs::path pictureFolder = fs::u8path(request.Folder);
    const fs::path folder = pictureFolder / kThumbnailFolderName;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
        // One reason for every picture, so that it is told once.
        const std::string reason =
            "cannot make the folder " + folder.u8string() + ": " +
            (error ? error : std::make_error_code(std::errc::not_a_directory)).message();
        for (std::size_t i = 0; i < count; ++i) {
            results[i].Error = reason;
            if (progress != nullptr)
                progress->ThumbnailDone(i, request.Pictures[i], results[i]);
        }
        return results;
    }

    // Left by a run that was killed while it wrote.
    fileio::RemoveStaleTemporaryFiles(folder.u8string());

    const auto make = [&](std::size_t i) {
        const std::string& name = request.Pictures[i];
        try {
            return MakeThumbnail((pictureFolder / fs::u8path(name)).u8string(),
                                 (folder / fs::u8path(name + ".jpg")).u8string(), request.Size,
                                 decoder);
        } catch (const std::exception& failure) {
            ThumbnailResult result;
            result.Error = fileio::FailureText(failure);
            return result;
        }
    };
    const auto report = [&](std::size_t i, const ThumbnailResult& result) {
        if (progress != nullptr)
            progress->ThumbnailDone(i, request.Pictures[i], result);
    };

    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable doneChanged;
    std::vector<char> done(count, 0);
    const auto work = [&](int) {
        for (std::size_t i = next++; i < count; i = next++) {
            ThumbnailResult result = make(i);
            std::lock_guard<std::mutex> lock(mutex);
            results[i] = std::move(result);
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
            const ThumbnailResult result = results[reported];
            lock.unlock();
            report(reported, result);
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

} // namespace ardok
