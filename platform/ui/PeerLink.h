// Makes the running application a participant of the user's session: a socket transport in the
// session directory, served by the application's message loop and installed for SendMessage,
// so that broadcasts reach the other participating processes and theirs reach this one.
#pragma once

namespace platform {

class TSocketTransport;

// Joins the session once per application, on first call: creates the transport, has the
// application loop serve it and installs it. A notice that other processes skipped messages to
// this one reaches every top-level window as CM_MESSAGESMISSED. Later calls do nothing. Programs that never
// signal other programs (command-line tools, most tests) never call it and open no socket;
// the application messages of Corvane join when the first of them activates or broadcasts.
// Raises ESessionError when the session directory is refused or the socket cannot be set up;
// the application then stays local (broadcasts reach only its own windows).
void JoinPeerSession();

// Leaves the session: uninstalls the transport, stops serving it and closes it. Does nothing
// when not joined. The application leaves by itself when it is destroyed; a program that
// changes its session (a test with a private session directory) leaves before the change.
// Must not be called from a message handler, which runs inside the transport.
void LeavePeerSession();

// The transport of the joined session, owned by the application; nullptr when not joined.
TSocketTransport* GetSessionTransport();

} // namespace platform
