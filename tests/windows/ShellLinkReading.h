#pragma once

// Reads a saved shell link back as the shell would, for the tests of shortcuts.
#include <filesystem>
#include <iterator>
#include <string>
#include <windows.h>

#include <objbase.h> // after windows.h, like the shell's headers below
#include <objidl.h>
#include <shlguid.h>
#include <shlobj.h>

namespace ardok::test {

struct LinkContents {
    std::string Target;         // the link's plain path
    std::string ItemListTarget; // the file the link's shell item list names
    std::string WorkingFolder;
    std::string Description;
};

inline std::string WideToUtf8(const std::wstring& wide) {
    return std::filesystem::path(wide).u8string();
}

// Whether the system's ANSI code page holds every character of the text.
inline bool FitsTheAnsiCodePage(const std::string& utf8) {
    const std::wstring wide = std::filesystem::u8path(utf8).wstring();
    BOOL lost = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        nullptr, 0, nullptr, &lost);
    return !lost;
}

// What a saved link says, read back as the shell would.
inline LinkContents ReadLink(const std::filesystem::path& link) {
    LinkContents contents;
    IShellLinkW* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink))))
        return contents;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(link.wstring().c_str(), STGM_READ))) {
            wchar_t text[MAX_PATH * 2] = {};
            const int room = static_cast<int>(std::size(text));
            if (SUCCEEDED(shellLink->GetPath(text, room, nullptr, SLGP_RAWPATH)))
                contents.Target = WideToUtf8(text);
            text[0] = 0;
            if (SUCCEEDED(shellLink->GetWorkingDirectory(text, room)))
                contents.WorkingFolder = WideToUtf8(text);
            text[0] = 0;
            if (SUCCEEDED(shellLink->GetDescription(text, room)))
                contents.Description = WideToUtf8(text);
            PIDLIST_ABSOLUTE items = nullptr;
            text[0] = 0;
            if (SUCCEEDED(shellLink->GetIDList(&items)) && items) {
                if (SHGetPathFromIDListW(items, text))
                    contents.ItemListTarget = WideToUtf8(text);
                CoTaskMemFree(items);
            }
        }
        file->Release();
    }
    shellLink->Release();
    return contents;
}

} // namespace ardok::test
