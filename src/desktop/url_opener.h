// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"

#include <QByteArray>

// Hands a URL to whatever shows it, as a rule the default web browser,
// without waiting for it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open_url_in_browser(const Text& url) = 0;
};

// The desktop's URL opener (xdg-open on Linux), never through a shell.
class DesktopUrlOpener final : public UrlOpener {
public:
    void open_url_in_browser(const Text& url) override;
};

// The URL as a browser takes it: every character that a URL cannot carry
// raw travels percent-encoded as its UTF-8 bytes, the way browsers send
// them; the delimiters that give the URL its parts stay, and so does
// everything typed, blanks and scheme included.
QByteArray browser_url(const Text& url);
