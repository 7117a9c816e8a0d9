#ifdef _WIN32

#include "WindowsShellLink.h"

#include "WideText.h"

#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shlobj.h>
#include <windows.h>

namespace ardok {

namespace {

using fileio::Utf8ToWide;
using fileio::WideToUtf8;

// The system's own wording of a failure, without its line break.
std::string SystemMessage(HRESULT result) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string message;
    if (length > 0 && buffer)
        message = WideToUtf8(std::wstring_view(buffer, length));
    if (buffer)
        LocalFree(buffer);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    if (message.empty()) {
        char code[16];
        wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
        message = std::string("error ") + code;
    }
    return message;
}

// Holds one reference of a COM interface and releases it at the end.
template <typename Interface> class ComReference {
public:
    ComReference() = default;
    ~ComReference() {
        if (pointer_)
            pointer_->Release();
    }
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    void** Out() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

// COM for this thread while the link is made; a thread that already has it in
// another mode keeps it, and the shell link object works in either.
class ComSession {
public:
    ComSession() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComSession() {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    ComSession(const ComSession&) = delete;
    ComSession& operator=(const ComSession&) = delete;

    bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
    HRESULT Result() const { return result_; }

private:
    HRESULT result_;
};

// Through the link object's UTF-16 interface: its 8-bit one would turn every
// character outside the ANSI code page into another file's name.
HRESULT SetLinkTexts(IShellLinkW* link, const std::string& targetPath,
                     const std::string& workingFolder, const std::string& description) {
    HRESULT result = link->SetPath(Utf8ToWide(targetPath).c_str());
    if (SUCCEEDED(result) && !workingFolder.empty())
        result = link->SetWorkingDirectory(Utf8ToWide(workingFolder).c_str());
    if (SUCCEEDED(result) && !description.empty())
        result = link->SetDescription(Utf8ToWide(description).c_str());
    return result;
}

} // namespace

std::string CreateShellLink(const std::string& linkPath, const std::string& targetPath,
                            const std::string& workingFolder, const std::string& description) {
    if (linkPath.empty())
        return "No file name was given for the shortcut";
    const ComSession com;
    if (!com.Usable())
        return "Cannot start the shell's object system: " + SystemMessage(com.Result());

    ComReference<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, link.Out());
    if (FAILED(result))
        return "Cannot create the shell link object: " + SystemMessage(result);

    result = SetLinkTexts(link.Get(), targetPath, workingFolder, description);
    if (FAILED(result))
        return "Cannot set the shortcut's program " + targetPath + ": " + SystemMessage(result);

    ComReference<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, file.Out());
    if (FAILED(result))
        return "Cannot save the shell link: " + SystemMessage(result);
    // FALSE: the object does not take the saved file as its own afterwards.
    result = file->Save(Utf8ToWide(linkPath).c_str(), FALSE);
    if (FAILED(result))
        return "Cannot save the shortcut " + linkPath + ": " + SystemMessage(result);
    return {};
}

} // namespace ardok

#endif
