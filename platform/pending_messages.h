#pragma once

// Lets the pending window messages run inside a handler. Keys and clicks wait
// until the handler has returned, so typing never re-enters the handler and a
// key is never handled inside the handling of the one before it.
void processPendingMessages();
