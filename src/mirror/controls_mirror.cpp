// SPDX-License-Identifier: MIT

#include "mirror/controls_mirror.h"

ControlsMirror::ControlsMirror(MirrorNotifier* changes, const Text& target, const Text& caption)
    : changes_(changes), target_(target), caption_(caption)
{
}

void ControlsMirror::set_target_text(const Text& target)
{
    Lock lock(mutex_);
    target_ = target;
}

void ControlsMirror::detach()
{
    Lock lock(mutex_);
    changes_ = nullptr;
    unshown_log_.clear();
}

// Told under the mutex: detach() takes it before the window and its
// notifier die.
void ControlsMirror::signal_once(bool& signalled, MirrorNotifier::Change change)
{
    if (signalled || changes_ == nullptr)
        return;
    signalled = true;
    changes_->tell(change);
}

Text ControlsMirror::caption_to_show()
{
    Lock lock(mutex_);
    caption_signalled_ = false;
    return caption_;
}

Text ControlsMirror::status_to_show()
{
    Lock lock(mutex_);
    status_signalled_ = false;
    return status_;
}

Text ControlsMirror::log_to_show()
{
    std::vector<Text> lines;
    {
        Lock lock(mutex_);
        log_signalled_ = false;
        lines.swap(unshown_log_);
    }
    Text joined;
    for (const Text& line : lines)
        joined += line;
    return joined;
}

void ControlsMirror::set_caption(const Text& caption)
{
    Lock lock(mutex_);
    caption_ = caption;
    signal_once(caption_signalled_, MirrorNotifier::Caption);
}

Text ControlsMirror::target_text()
{
    Lock lock(mutex_);
    return target_;
}

Text ControlsMirror::update_caption(const CaptionRule& next)
{
    Lock lock(mutex_);
    const Text read = apply_caption_rule(caption_, next);
    if (caption_ != read)
        signal_once(caption_signalled_, MirrorNotifier::Caption);
    return read;
}

Text ControlsMirror::caption()
{
    Lock lock(mutex_);
    return caption_;
}

void ControlsMirror::set_status(const Text& status)
{
    Lock lock(mutex_);
    status_ = status;
    signal_once(status_signalled_, MirrorNotifier::Status);
}

void ControlsMirror::append_to_log(const Text& line)
{
    Lock lock(mutex_);
    if (changes_ == nullptr)
        return; // no window left to show it
    unshown_log_.push_back(line);
    signal_once(log_signalled_, MirrorNotifier::Log);
}
