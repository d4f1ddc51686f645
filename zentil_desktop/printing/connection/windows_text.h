#pragma once

// Text between our UTF-8 and the Windows API's UTF-16, and error texts.

#include <string>

std::wstring wideFromUtf8(const std::string &text);
std::string utf8FromWide(const wchar_t *text);
// "the message (code N)" for a GetLastError() value.
std::string windowsErrorText(unsigned long error);
