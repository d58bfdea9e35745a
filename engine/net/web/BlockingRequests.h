#pragma once
// Scripted play in the browser runs on virtual time inside one call from the page, during
// which the browser delivers no answers. With blocking requests on, each request is sent and
// answered (a synchronous XMLHttpRequest) when it is started; its callback still runs in
// WebRequests::poll() at the next frame's request phase, as if the answer came within a frame.
namespace engine::net {

void setBlockingRequests(bool on);

}  // namespace engine::net
