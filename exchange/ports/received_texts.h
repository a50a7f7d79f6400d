#pragma once
#include <QString>
#include <functional>

// Texts received by the program ports, carried out on the user-interface
// thread one at a time in arrival order, one per turn of the event loop: the
// user's keys and clicks and the paints come between two texts, however many
// wait. A text that arrives while another is carried out (an add lets pending
// events run) waits for it.
namespace ReceivedTexts {

enum class Kind { Command, Record, FromSlave, FromMaster };

// What carries a text out (the main window's handlers); without one, texts are dropped.
using Carrier = std::function<void(Kind kind, const QString &text, int origin)>;
void setCarrier(Carrier carrier);

// User-interface thread: queues the text; the queue runs once the caller has returned to the event loop.
// origin: the slave connection a FromSlave text came from.
void add(Kind kind, const QString &text, int origin = 0);
// Carries out the texts waiting now, unless the queue is running already: called
// before the open log book is replaced, so that they reach the one they were sent to.
void runWaiting();
// Texts waiting, for tests and benchmarks.
int waiting();

} // namespace ReceivedTexts
