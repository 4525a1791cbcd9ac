// The style every help page carries inline.
#pragma once

namespace zrk::host {

// Kept small and optional: every page reads in order without it.
constexpr const char *kStyle =
    "body{font-family:sans-serif;line-height:1.45;max-width:62em;margin:1em auto;padding:0 1em;"
    "color:#1b1b1b}"
    "nav{font-size:.9em;margin-bottom:1em}"
    "h1{font-size:1.7em;margin:.2em 0 .4em}"
    "h2{font-size:1.25em;border-bottom:1px solid #ccc;margin-top:1.6em}"
    "h3{font-size:1.05em}"
    "table{border-collapse:collapse;width:100%;margin:.5em 0}"
    "th,td{border:1px solid #ddd;padding:.3em .5em;text-align:left;vertical-align:top}"
    "th{background:#f3f3f3}"
    "code{font-family:monospace,monospace;font-size:.9em}"
    ".hidden{color:#8a4b00;font-style:italic}"
    ".member{border-left:3px solid #e4e4e4;padding-left:.8em;margin:1em 0}"
    "pre{background:#f6f6f6;border:1px solid #ddd;padding:.6em;overflow:auto}"
    "aside{background:#f6f6f0;border:1px solid #ddd;padding:.2em 1em;margin-top:2em}";

}  // namespace zrk::host
