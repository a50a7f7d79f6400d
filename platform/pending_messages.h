#pragma once
#include <functional>

// Lets the pending window messages run inside a handler. Keys and clicks wait
// until the handler has returned, so typing never re-enters the handler and a
// key is never handled inside the handling of the one before it.
void processPendingMessages();
// True while a handler lets pending messages run: work queued for a turn of
// the event loop waits for that handler, as the user's input does.
bool processingPendingMessages();
// Runs work on a thread of its own and lets pending window messages run
// meanwhile, as processPendingMessages does (the window paints; keys, clicks
// and queued work wait), until it ends. work must not touch windows; what it
// throws is thrown here.
void processPendingMessagesWhile(const std::function<void()> &work);
