// The checking reader of the model file, and the library's templates instantiated for it (the
// library ships them for its own archives only).
#include "value/ModelArchive.h"

#include "value/AbandonedLoad.h"
#include "value/ArchiveRefusal.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iarchive.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>
#include <boost/serialization/void_cast.hpp>

namespace boost {
namespace archive {
// Instantiates the archive library's binary input templates for ModelIArchive, then implements its
// checks: each load hook first reads the value through the base, then refuses it by throwing
// through refuse before the library acts on it. A stack of frames, pushed by load_object and
// load_pointer through FrameScope, tells each hook which object or pointer an id, key, version or
// tracking flag belongs to. Class ids follow the library's numbering through classIdOf, which runs
// on registration and on each object load, and object ids are mapped to the class they were first
// read with. The record of objects made lets abandon delete them after a failure, and lets
// takeUnowned hand over, after success, those nothing else frees.
template class basic_binary_iprimitive<RZ::Dialog::ModelIArchive, char, std::char_traits<char>>;
template class basic_binary_iarchive<RZ::Dialog::ModelIArchive>;
template class binary_iarchive_impl<RZ::Dialog::ModelIArchive, char, std::char_traits<char>>;
template class detail::archive_serializer_map<RZ::Dialog::ModelIArchive>;
}  // namespace archive
}  // namespace boost

namespace RZ {
namespace Dialog {

namespace {

using boost::archive::archive_exception;

// Only other_exception loses its text in the library's exception, so only that code becomes an
// ArchiveRefusal; every other code is thrown as the library's own exception with the text given.
[[noreturn]] void refuse(archive_exception::exception_code code, const char* what) {
  if (code == archive_exception::other_exception) throw ArchiveRefusal(what);
  throw archive_exception(code, what);
}

/// Whether an object of class `derived` can stand behind a pointer to `base`. The registry of base
/// relations only offsets addresses, so any address serves as the probe.
bool derivesFrom(const boost::serialization::extended_type_info& derived,
                 const boost::serialization::extended_type_info& base) {
  // The probe is static and max-aligned so that void_upcast has a real address to offset; starting
  // at its middle keeps an address shifted either way by a base offset inside the buffer.
  alignas(std::max_align_t) static char probe[4096];
  return boost::serialization::void_upcast(derived, base, probe + sizeof(probe) / 2) != nullptr;
}

/// Pushes a frame for the time of one read; pops it however the read ends. Refuses a read nested
/// deeper than ModelIArchive::deepestNesting before it begins.
template <class Frame>
class FrameScope {
public:
  FrameScope(std::vector<Frame>& frames, const Frame& frame) : frames(frames) {
    // The check comes before the push, so with deepestNesting 1000 the 1001st nested read is
    // refused. The throw leaves the constructor unfinished, so no destructor pops a frame that was
    // never pushed.
    if (frames.size() >= ModelIArchive::deepestNesting)
      refuse(archive_exception::other_exception, "records nested too deep");
    frames.push_back(frame);
  }
  // This pops whether the read returns or throws, so frames stays matched to the reads still under
  // way while an archive_exception unwinds through nested reads.
  ~FrameScope() { frames.pop_back(); }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;

private:
  std::vector<Frame>& frames;
};

}  // namespace

ModelIArchive::ModelIArchive(std::istream& in, unsigned int flags)
    // Wrapped: with clang the library takes its by-value constructor, which would copy the buffer.
    : Buffer(std::ref(*in.rdbuf())), Base(member, flags) {
  init(flags);
}

std::uint64_t ModelIArchive::remainingBytes() const {
  return member.remaining();
}

void ModelIArchive::claimOwnership(const void* object) {
  // Null pointers are skipped, so many owners holding empty pointers do not look like two claims
  // on one object. Duplicates are kept, because takeUnowned finds them by sorting.
  if (object != nullptr) owned.push_back(object);
}

void ModelIArchive::deleteEach(const Made& objects) {
  for (auto object = objects.rbegin(); object != objects.rend(); ++object) object->second(object->first);
}

void ModelIArchive::abandon() {
  // This lives for the whole method, so every deleter run here, and every shared pointer released
  // with the old helpers, sees AbandonedLoad::underway() as true.
  AbandonedLoad undoing;
  Made unshared;
  // Objects in shared are left out, because their shared pointers, held by the helpers, free them
  // when the helpers are replaced below.
  for (const auto& object : made)
    if (shared.count(object.first) == 0) unshared.push_back(object);
  deleteEach(unshared);
  made.clear();
  owned.clear();
  shared.clear();
  // Replacing the collection destroys the shared pointers the library kept for matching, and this
  // happens while the AbandonedLoad above is still in scope.
  helpers = std::make_unique<Helpers>();
}

std::shared_ptr<void> ModelIArchive::takeUnowned() {
  // Millions of objects and claims: each list sorted once, then compared in one pass.
  std::sort(owned.begin(), owned.end());
  // Once sorted, an address claimed twice sits next to its equal; for example, claims {A,B,A} sort
  // to {A,A,B}.
  if (std::adjacent_find(owned.begin(), owned.end()) != owned.end())
    refuse(archive_exception::other_exception, "object owned twice");
  std::vector<const void*> addresses;
  addresses.reserve(made.size());
  for (const auto& object : made) addresses.push_back(object.first);
  std::sort(addresses.begin(), addresses.end());
  // The made record may list one address more than once; making each entry unique lets
  // set_difference below subtract each claim once.
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  // An object that is both shared and claimed is refused only when the reader made it, that is,
  // when its address is in the made list.
  for (const void* object : shared)
    if (std::binary_search(owned.begin(), owned.end(), object) &&
        std::binary_search(addresses.begin(), addresses.end(), object))
      refuse(archive_exception::other_exception, "object owned twice");
  std::vector<const void*> unclaimed;
  // Both ranges are sorted, so this yields each made address that no owner claimed; for example,
  // made {A,B,C} and owned {B} give {A,C}.
  std::set_difference(addresses.begin(), addresses.end(), owned.begin(), owned.end(), std::back_inserter(unclaimed));
  std::unordered_set<const void*> strays;
  // Unclaimed objects that are shared are freed by their shared pointers, so only the rest are
  // strays.
  for (const void* object : unclaimed)
    if (shared.count(object) == 0) strays.insert(object);
  auto unowned = std::make_unique<Made>();
  // Walking made keeps creation order, so deleteEach later frees the strays last made first.
  if (!strays.empty())
    for (const auto& object : made)
      if (strays.count(object.first) != 0) unowned->push_back(object);
  // Only the ownership records are dropped; classes, objects and helpers stay as read.
  made.clear();
  owned.clear();
  shared.clear();
  // The deleter runs deleteEach on the list and then frees the list; when there are no strays, the
  // list is empty and releasing the pointer frees only the list.
  return std::shared_ptr<void>(unowned.release(), [](Made* objects) {
    deleteEach(*objects);
    delete objects;
  });
}

void ModelIArchive::load(std::string& text) {
  std::size_t length = 0;
  load(length);
  // The check comes before resize, so a damaged length cannot cause a huge allocation.
  if (length > remainingBytes()) refuse(archive_exception::input_stream_error, "string longer than the archive");
  text.resize(length);
  if (length > 0) load_binary(&text[0], length);
}

void ModelIArchive::load(bool& value) {
  unsigned char stored = 0;
  load_binary(&stored, 1);
  if (stored > 1) refuse(archive_exception::input_stream_error, "bool neither 0 nor 1");
  value = stored == 1;
}

void ModelIArchive::load_override(boost::serialization::collection_size_type& count) {
  Base::load_override(count);
  // A count larger than the rest of the stream is refused before the library acts on it.
  if (static_cast<std::uint64_t>(count) > remainingBytes())
    refuse(archive_exception::input_stream_error, "count larger than the archive");
}

void ModelIArchive::register_basic_serializer(const Serializer& serializer) {
  Base::register_basic_serializer(serializer);
  // Registering here as well keeps classes numbered in the same order as the library's own class
  // ids.
  classIdOf(serializer);
}

int ModelIArchive::classIdOf(const Serializer& serializer) {
  const auto known = classIds.find(&serializer.get_eti());
  if (known != classIds.end()) return known->second;
  // Ids are handed out consecutively from 0, so a new class always gets classes.size().
  const int id = static_cast<int>(classes.size());
  classes.push_back(&serializer);
  classIds.emplace(&serializer.get_eti(), id);
  return id;
}

ModelIArchive::Frame& ModelIArchive::current() {
  if (frames.empty()) refuse(archive_exception::other_exception, "archive record outside any object");
  return frames.back();
}

void ModelIArchive::load_object(void* object, const Serializer& serializer) {
  // An object frame knows its class from its serializer at once, so its version and tracking
  // records can be checked against that class.
  FrameScope<Frame> scope(frames, Frame{false, nullptr, classIdOf(serializer), false});
  Base::load_object(object, serializer);
}

const ModelIArchive::PointerSerializer* ModelIArchive::load_pointer(
    void*& pointer, const PointerSerializer* serializer, const PointerSerializer* (*finder)(const TypeInfo&)) {
  // pointerType is taken and reset here, so a pointer load not preceded by the templated
  // load_override that set it is refused.
  const TypeInfo* declared = pointerType;
  pointerType = nullptr;
  if (declared == nullptr) refuse(archive_exception::unregistered_class, "pointer of unknown class");
  // A key may follow a new class id only when the serializer is unknown or polymorphic.
  const bool expectsName = serializer == nullptr || serializer->get_basic_serializer().is_polymorphic();
  FrameScope<Frame> scope(frames, Frame{true, declared, -1, expectsName});
  return Base::load_pointer(pointer, serializer, finder);
}

void ModelIArchive::load_override(boost::archive::class_id_type& id) {
  Base::load_override(id);
  const int value = id;
  Frame& frame = current();
  if (!frame.pointer) refuse(archive_exception::unregistered_class, "class id outside a pointer");
  // The null-pointer tag names no class, so there is nothing to check.
  if (value == BOOST_SERIALIZATION_NULL_POINTER_TAG) return;
  const int known = static_cast<int>(classes.size());
  // value == known is allowed because it stands for the next new class; for example, with 3
  // classes seen, ids 0 to 3 pass and 4 is refused.
  if (value < 0 || value > known) refuse(archive_exception::unregistered_class, "class id out of range");
  if (value == known) {
    // A class not seen yet: only a pointer whose class has subclasses names it by its key.
    if (!frame.expectsName) refuse(archive_exception::unregistered_class, "new class id without key");
    return;
  }
  acceptPointerClass(frame, value);
}

void ModelIArchive::load_override(boost::archive::class_name_type& name) {
  Base::load_override(name);
  Frame& frame = current();
  // A key is accepted only inside a pointer that expects one and before its class is settled,
  // which is straight after a new class id.
  if (!frame.pointer || !frame.expectsName || frame.classId != -1)
    refuse(archive_exception::unregistered_class, "class key out of place");
  const TypeInfo* type = TypeInfo::find(name);
  if (type == nullptr) refuse(archive_exception::unregistered_class, name);
  const auto* loader = static_cast<const PointerSerializer*>(
      boost::archive::detail::archive_serializer_map<ModelIArchive>::find(*type));
  if (loader == nullptr) refuse(archive_exception::unregistered_class, name);
  const int expected = static_cast<int>(classes.size());
  // The key must name a class not yet numbered: for such a class, classIdOf registers it and
  // returns the old classes.size(), while a known class returns its smaller, earlier id.
  if (classIdOf(loader->get_basic_serializer()) != expected)
    refuse(archive_exception::unregistered_class, "class key of a known class");
  acceptPointerClass(frame, expected);
}

void ModelIArchive::acceptPointerClass(Frame& frame, int classId) {
  if (!derives(classId, *frame.declared)) refuse(archive_exception::unregistered_cast, "class is not the pointer's");
  frame.classId = classId;
}

bool ModelIArchive::derives(int classId, const TypeInfo& base) {
  // Asked for every pointer read, answered by the registry's look-ups by name: remembered.
  if (derivations.size() <= std::size_t(classId)) derivations.resize(classId + 1);
  for (const auto& known : derivations[classId])
    if (known.first == &base) return known.second;
  const bool answer = derivesFrom(classes[classId]->get_eti(), base);
  derivations[classId].emplace_back(&base, answer);
  return answer;
}

void ModelIArchive::load_override(boost::archive::object_id_type& id) {
  Base::load_override(id);
  const Frame& frame = current();
  // An object id may come only once the frame's class is known.
  if (frame.classId < 0) refuse(archive_exception::unregistered_class, "object of unknown class");
  const std::size_t object = id;
  // Any id at or beyond the count recorded so far is taken as new and appended with the frame's
  // class.
  if (object >= objects.size()) {
    objects.push_back(frame.classId);
  } else if (frame.pointer && objects[object] != frame.classId) {
    refuse(archive_exception::unregistered_cast, "reference to an object of another class");
  }
}

void ModelIArchive::load_override(boost::archive::version_type& version) {
  Base::load_override(version);
  const Frame& frame = current();
  // A record of an earlier version is read as that version; a later one is not known here.
  if (frame.classId < 0 ||
      static_cast<unsigned int>(version) > static_cast<unsigned int>(classes[frame.classId]->version()))
    refuse(archive_exception::unsupported_class_version, "stored class version");
}

void ModelIArchive::load_override(boost::archive::tracking_type& tracking) {
  // The stored flag is read with load, then compared with the tracking this program's serializer
  // uses under the archive's flags.
  load(tracking.t);
  const Frame& frame = current();
  if (frame.classId < 0 || bool(tracking) != classes[frame.classId]->tracking(get_flags()))
    refuse(archive_exception::unsupported_class_version, "stored tracking flag");
}

}  // namespace Dialog
}  // namespace RZ
