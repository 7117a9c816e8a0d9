#pragma once

// Reads a saved shell link back as the shell would, for the tests of shortcuts.
#include "WindowsAnsiText.h"

#include <filesystem>
#include <string>
#include <windows.h>

#include <objbase.h> // after windows.h, like the shell's headers below
#include <objidl.h>
#include <shlguid.h>
#include <shlobj.h>

namespace ardok::test {

struct LinkContents {
    std::string Target;         // IShellLinkA's path, in UTF-8
    std::string ItemListTarget; // the file the link's shell item list names
    std::string WorkingFolder;
    std::string Description;
};

inline std::string WideToUtf8(const std::wstring& wide) {
    return std::filesystem::path(wide).u8string();
}

// What a saved link says, read back as the shell would.
inline LinkContents ReadLink(const std::filesystem::path& link) {
    LinkContents contents;
    IShellLinkA* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shellLink))))
        return contents;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(link.wstring().c_str(), STGM_READ))) {
            char text[MAX_PATH * 2] = {};
            if (SUCCEEDED(shellLink->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH)))
                contents.Target = AnsiToUtf8(text);
            text[0] = 0;
            if (SUCCEEDED(shellLink->GetWorkingDirectory(text, sizeof text)))
                contents.WorkingFolder = AnsiToUtf8(text);
            text[0] = 0;
            if (SUCCEEDED(shellLink->GetDescription(text, sizeof text)))
                contents.Description = AnsiToUtf8(text);
            PIDLIST_ABSOLUTE items = nullptr;
            wchar_t wide[MAX_PATH * 2] = {};
            if (SUCCEEDED(shellLink->GetIDList(&items)) && items) {
                if (SHGetPathFromIDListW(items, wide))
                    contents.ItemListTarget = WideToUtf8(wide);
                CoTaskMemFree(items);
            }
        }
        file->Release();
    }
    shellLink->Release();
    return contents;
}

} // namespace ardok::test
