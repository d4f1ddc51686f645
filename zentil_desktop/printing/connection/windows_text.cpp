/*
 * Converts text between UTF-8 and the UTF-16 of the Windows API, and turns error codes into
 * readable text. Both conversions call the API twice, once for the size and once to fill the
 * string; windowsErrorText passes the system's message through utf8FromWide.
 */
#include "printing/connection/windows_text.h"

#include <windows.h>

std::wstring wideFromUtf8(const std::string &text)
{
    if (text.empty())
        return {};
    // The length is passed explicitly, so the size excludes a terminator: the two bytes of "é"
    // give one wide character.
    const int size
        = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string utf8FromWide(const wchar_t *text)
{
    if (!text || !*text)
        return {};
    // With -1 the API reads up to the terminator and counts it: "abc" gives 4, and the resize
    // below leaves 3.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0)); // without the terminator
    return utf8;
}

std::string windowsErrorText(unsigned long error)
{
    wchar_t *message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
        reinterpret_cast<LPWSTR>(&message), 0, nullptr);
    // FormatMessageW allocates the message itself, so it is copied here and then released with
    // LocalFree. If no message is found, the text is just "error".
    std::string text = length > 0 ? utf8FromWide(message) : std::string("error");
    LocalFree(message);
    // System messages end in a line break, which would split the sentence they are put into.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text + " (code " + std::to_string(error) + ")";
}
