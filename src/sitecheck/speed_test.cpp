// SPDX-License-Identifier: MIT

#include "sitecheck/speed_test.h"

Text speed_test_url(const Text& address)
{
    return speed_test_base_url + address;
}
