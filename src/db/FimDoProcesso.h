#pragma once
// The end of a program that used the Firebird client. The client's exit
// handler (fb_shutdown) sleeps 50 ms waiting for its own threads even when
// every attachment is already detached: a command run once per folder would
// pay it every time. Nothing of ours needs the exit handlers once the
// standard streams are flushed and the attachments are gone.
namespace db {

// Whether Firebird's embedded engine is loaded in this process: its shutdown
// at exit closes the databases it opened, so that one must run.
bool MotorEmbutidoCarregado();

// Flushes the standard streams and ends the process with `status`: without
// the exit handlers on Linux when the embedded engine is not loaded, through
// exit() otherwise (Windows, the embedded engine, and sanitizer builds, whose
// checks run at exit). Call it with every attachment detached.
[[noreturn]] void EncerrarProcesso(int status);

}  // namespace db
