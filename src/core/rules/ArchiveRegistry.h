// Makes the model file's class registrations part of every program that archives the model: each
// file that includes an archive header calls registerModelArchive once before main, which both
// pulls the registry (ArchiveRegistry.cpp, with the export keys of the archived classes) into the
// link and registers every derived/base pair, so that a pointer typed as a base class can be
// written even before any object of the derived class has been.
#pragma once

namespace RZ {
namespace Dialog {

/// Registers the base relations of the archived classes; safe to call any number of times.
bool registerModelArchive();

namespace {
[[maybe_unused]] const bool modelArchiveRegistered = registerModelArchive();
}  // namespace

}  // namespace Dialog
}  // namespace RZ
