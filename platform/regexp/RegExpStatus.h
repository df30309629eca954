#pragma once

// How a regular-expression search ended.
enum class RegExpStatus
{
    Done, // the text was searched through, whether or not anything matched
    Rejected, // the pattern does not compile
    GivenUp, // the engine stopped at one of its limits (match count, depth, heap, stack)
    TimedOut, // the call ran past its time limit
};
