#pragma once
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

// Connects a signal to a handler through the guard.
template<class Sender, class Signal, class F>
QMetaObject::Connection onEvent(Sender *sender, Signal signal, QObject *context, F handler)
{
    return QObject::connect(sender, signal, context, guarded(std::move(handler)));
}

// The application object: events that throw are dropped the same way.
class KjzApplication : public QApplication
{
public:
    KjzApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
