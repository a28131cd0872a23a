#pragma once
// A local (Unix domain) stream socket, for one short question between two
// runs of the program of one user: a listener, a question and its answer.
#include <string>
#include <string_view>

#include "platform/fd.h"

namespace pricora {

// Listens at `path`. A socket file nobody listens at (what a killed run
// leaves) is replaced; one that another run answers at is left alone, and the
// result then holds no descriptor (get() < 0), as for any other failure.
// The descriptor does not block.
Fd ListenLocal(const std::string& path);

// Connects to `path`, sends `question` and waits up to `timeout_ms` for an
// answer that starts with `answer`. False when nobody listens or answers so.
bool AskLocal(const std::string& path, std::string_view question, std::string_view answer,
              int timeout_ms);

// Takes one waiting connection from `listener`, reads its question (up to
// `timeout_ms`, a line of at most 64 bytes) and, when it is `question`,
// answers `answer`. True when it was asked and answered.
bool AnswerLocal(int listener, std::string_view question, std::string_view answer,
                 int timeout_ms);

}  // namespace pricora
