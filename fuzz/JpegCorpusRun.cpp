// The JPEG fuzz target's checks over stored inputs, as a plain program that
// any compiler builds (libFuzzer needs clang); ./test runs it over
// fuzz/corpus/jpeg.
//
//     jpeg-fuzz-corpus [--list] [--all-banded] FOLDER|FILE ...
//
// Prints each input that shows a fault (--list: every input and what became
// of it) and a count. Exits 0 when no input showed a fault and some were
// decoded in bands (else the bands would have been checked against nothing),
// 1 otherwise, 2 on a usage error or an input that cannot be read.
// --all-banded: every input must be decoded in bands, as each of the stored
// corpus was chosen to be; one that no longer is, is checked for nothing.

#include "JpegOracle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool ReadAll(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv) {
    bool list = false, allBanded = false;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            std::cout << "usage: jpeg-fuzz-corpus [--list] [--all-banded] FOLDER|FILE ...\n";
            return 0;
        }
        if (word == "--list" || word == "--all-banded") {
            (word == "--list" ? list : allBanded) = true;
            continue;
        }
        std::error_code error;
        if (fs::is_directory(word, error)) {
            for (const auto& entry : fs::directory_iterator(word))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else {
            inputs.emplace_back(word);
        }
    }
    if (inputs.empty()) {
        std::cerr << "usage: jpeg-fuzz-corpus [--list] [--all-banded] FOLDER|FILE ...\n";
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());

    // Inputs of odd length are decoded from a file, as the fuzz target does.
    std::string scratch = (fs::temp_directory_path() / "jpeg-fuzz-corpus-XXXXXX").string();
    const int fd = mkstemp(scratch.data());
    if (fd < 0) {
        std::perror("mkstemp");
        return 2;
    }
    close(fd);

    int faults = 0, banded = 0, status = 0;
    std::vector<std::string> onePass;
    for (const fs::path& input : inputs) {
        std::vector<std::uint8_t> bytes;
        if (!ReadAll(input, bytes)) {
            std::cerr << input.string() << ": cannot be read\n";
            status = 2;
            break;
        }
        const auto verdict = ardok::fuzz::CheckJpeg(bytes.data(), bytes.size(), scratch);
        banded += verdict.Banded ? 1 : 0;
        if (!verdict.Banded)
            onePass.push_back(input.string());
        if (verdict.Fault) {
            ++faults;
            std::cout << input.string() << ": " << verdict.Fault << "\n";
        } else if (list) {
            std::cout << input.string() << ": " << (verdict.Banded ? "bands" : "one pass") << "\n";
        }
    }
    std::remove(scratch.c_str());
    if (status != 0)
        return status;
    std::cout << inputs.size() << " inputs, " << banded << " decoded in bands, " << faults
              << " with a fault\n";
    if (banded == 0)
        std::cout << "no input was decoded in bands: the corpus checks none of them\n";
    if (allBanded)
        for (const std::string& input : onePass)
            std::cout << input << ": decoded in one pass, so its bands are checked for nothing\n";
    const bool unchecked = banded == 0 || (allBanded && !onePass.empty());
    return faults == 0 && !unchecked ? 0 : 1;
}
