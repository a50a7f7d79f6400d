#pragma once
#include "platform/dialog_owner.h"

#include <QApplication>
#include <exception>
#include <type_traits>
#include <utility>

// Qt must never see an exception: what escapes a handler is caught here and
// dropped; the handler simply stops. Handlers that change data validate first
// and apply all or nothing, so a stop never leaves half a change behind.
void dropException(const char *where) noexcept;

// Handlers may ignore the signal's arguments. A plain function template, not
// a branch inside the generic lambda below: clang checks the discarded branch
// of a generic lambda's if constexpr.
template<class F, class... Args>
void callHandler(const F &f, Args &&...args)
{
    if constexpr (std::is_invocable_v<const F &, Args...>)
        f(std::forward<Args>(args)...);
    else
        f();
}

template<class F>
auto guarded(F f)
{
    return [f = std::move(f)](auto &&...args) {
        try {
            callHandler(f, std::forward<decltype(args)>(args)...);
        } catch (const std::exception &e) {
            dropException(e.what());
        } catch (...) {
            dropException("unknown exception");
        }
    };
}

// Connects a signal to a handler through the guard; the dialogs the handler
// asks for open in front of the context's window.
template<class Sender, class Signal, class F>
QMetaObject::Connection onEvent(Sender *sender, Signal signal, QObject *context, F handler)
{
    return QObject::connect(sender, signal, context,
                            guarded([context, handler = std::move(handler)](auto &&...args) {
                                const AskingWindowScope asking(context);
                                callHandler(handler, std::forward<decltype(args)>(args)...);
                            }));
}

// The application object: events that throw are dropped the same way. It also
// keeps the window whose event is handled (dialogs open in front of it) and fits
// each window that is shown to its screen.
class KjzApplication : public QApplication
{
public:
    KjzApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
