// SPDX-License-Identifier: MIT

#pragma once

#include "desktop/url_opener.h"
#include "siteclient/message_presenter.h"

// Stand-ins for the site window's message box and browser, for code that
// lays the window out and never clicks its buttons.
class SilentPresenter final : public MessagePresenter {
public:
    void show_message(const Text&) override {}
};

class SilentOpener final : public UrlOpener {
public:
    void open_url_in_browser(const Text&) override {}
};
