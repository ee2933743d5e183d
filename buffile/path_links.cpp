/*
 * Walks a chain of symbolic links one name at a time, rewriting the path in `end` until it names a
 * non-link or nothing.
 */
#include "buffile/path_links.h"

#include <cerrno>

namespace lexiform {

namespace {

// Room for the target of one link.
constexpr std::uint16_t kLinkRoom = 4096;

}  // namespace

std::string_view DirectoryPart(std::string_view path) {
  const std::string_view::size_type slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

Status FollowLinks(std::string_view path, LinkEnd& end) {
  const OsFileServices& os = CurrentOsServices();
  end.Path = path;
  // One look more than the links allowed: after 40 links, the 41st look may still find the file.
  for (int links = 0; links <= MostLinksFollowed; ++links) {
    Status status = os.IdentifyPath(end.Path.c_str(), false, &end.Identity);
    if (status == ENOENT) {
      end.Exists = false;
      return 0;
    }
    if (status != 0) return status;
    if (end.Identity.Type != FileType::SymbolicLink) {
      end.Exists = true;
      return 0;
    }
    char target[kLinkRoom];
    std::uint16_t length = 0;
    status = os.ReadLink(end.Path.c_str(), target, kLinkRoom, &length);
    if (status != 0) return status;
    if (length == 0) return ENOENT;
    std::string next(target, length);
    // From a/b, the target c gives a/c, while /c replaces the whole path.
    end.Path = next[0] == '/' ? next : std::string(DirectoryPart(end.Path)) + next;
  }
  return ELOOP;
}

}  // namespace lexiform
