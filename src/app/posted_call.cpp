#include "app/posted_call.h"

#include <QMetaObject>

#include <utility>

PostedCall::PostedCall(std::function<void()> action, QObject* parent) : QObject(parent), action_(std::move(action)) {}

void PostedCall::post()
{
    QMetaObject::invokeMethod(this, "run", Qt::QueuedConnection);
}

void PostedCall::run()
{
    action_();
}
