// SPDX-License-Identifier: MIT

#pragma once

class HostLookups;

// Opens the site window from its layout, or, when it is open already,
// restores it from the taskbar or brings it to the front. One at most. It
// looks sites up in `lookups`, which must outlive it.
void open_site_window(HostLookups& lookups);
