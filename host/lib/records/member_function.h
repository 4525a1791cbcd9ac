// A function a received record holds: a member's, an accessor's, a
// constructor's or a destructor's.  The record says nothing of its C
// type; calls/ calls it through the shape its declaration implies.
#pragma once

namespace zrk::host {

using MemberFunction = void (*)();

}  // namespace zrk::host
