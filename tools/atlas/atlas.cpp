/*
 * Turns a folder of SVG drawings into page images and an atlas.json that says where each sprite
 * lies. `build` drives it all: it collects and checks the drawings, has an external renderer make
 * PNGs in the work folder, loads them, groups them by page name, packs each group onto shelves and
 * copies the pixels. The PNGs stay in the work folder, so a later build renders only what changed.
 * Problems are reported as text, with an empty string meaning success, and the first one ends the
 * build. The index is written last, after its pages.
 */
#include "atlas/atlas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace atlas {

namespace fs = std::filesystem;

namespace {

int roundUpToPowerOfTwo(int v)
{
	// Values of 1 or less give 1; 101 gives 128, and 128 stays 128.
	int p = 1;
	while(p < v)
		p *= 2;
	return p;
}

bool isSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A number written as an SVG length in pixels: "100", "100.5" or "100px".
bool parsePixels(const std::string &text, float &out)
{
	std::string t = text;
	// Needs more than two characters, so a bare "px" isn't cut to nothing but fails as a number
	// below.
	if(t.size() > 2 && t.compare(t.size() - 2, 2, "px") == 0)
		t.resize(t.size() - 2);
	if(t.empty())
		return false;
	char *end = nullptr;
	errno = 0;
	const float v = std::strtof(t.c_str(), &end);
	// The whole text must be used up, so "100%" and "10em" are refused. Writing the test as `!(v >
	// 0)` refuses NaN along with zero and negative lengths.
	if(errno != 0 || end != t.c_str() + t.size() || !(v > 0))
		return false;
	out = v;
	return true;
}

std::string readText(const fs::path &path, bool &ok)
{
	std::ifstream in(path, std::ios::binary);
	// Taken before reading, because an empty file and one that can't be opened both return an
	// empty string.
	ok = static_cast<bool>(in);
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

std::string firstLine(std::string text)
{
	// Trailing blanks go first, so a message of one line with a newline at its end gets no dots.
	// "bad tag\nmore\n" becomes "bad tag ...".
	while(!text.empty() && isSpace(text.back()))
		text.pop_back();
	if(const auto nl = text.find('\n'); nl != std::string::npos)
		text = text.substr(0, nl) + " ...";
	return text.empty() ? "(no message)" : text;
}

struct SurfaceFree {
	void operator()(SDL_Surface *s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// One SVG on its way into the atlas.
struct Source {
	std::string name; // sprite name
	fs::path svg;     // source file
	fs::path png;     // its rendering in the work folder
	Pivot pivot;      // anchor from the SVG or the centre
	Surface pixels;   // the loaded rendering, RGBA
};

// A running renderer process.
struct Job {
	pid_t pid = 0;          // process id
	std::size_t source = 0; // index into the sources
	fs::path log;           // file receiving its error output
};

// Starts the renderer without waiting for it. On success the job holds a live process that must be
// passed to `finishRender`; on an error there is no process to wait for.
std::string startRender(const Options &o, const Source &src, Job &job)
{
	std::error_code ec;
	fs::create_directories(src.png.parent_path(), ec);
	if(ec)
		return "cannot make " + src.png.parent_path().string() + ": " + ec.message();
	// The log lies beside the PNG under the same name, so renderers running at once don't mix
	// their messages.
	job.log = fs::path(src.png).replace_extension(".log");
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, job.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
	                                 0644);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	// `argv` holds bare pointers into these strings, so they must live until the spawn call
	// returns.
	const std::string out = src.png.string(), in = src.svg.string();
	std::vector<char *> argv = {const_cast<char *>(o.renderer.c_str()), const_cast<char *>("-o"),
	                            const_cast<char *>(out.c_str()), const_cast<char *>(in.c_str()), nullptr};
	const int rc = posix_spawnp(&job.pid, o.renderer.c_str(), &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	// `posix_spawnp` returns the error number itself, so the message uses `rc` and not `errno`.
	if(rc != 0)
		return "cannot run " + o.renderer + " (from Debian's librsvg2-bin): " + std::strerror(rc);
	return "";
}

// Waits for a renderer and says what went wrong with its SVG, if anything.
std::string finishRender(const Options &o, const Source &src, const Job &job)
{
	int status = 0;
	// A signal can interrupt the wait while the renderer is still running; only then is it tried
	// again.
	while(waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
	}
	bool ok = false;
	const std::string log = readText(job.log, ok);
	std::error_code ec;
	fs::remove(job.log, ec);
	// A zero exit code isn't enough on its own: the picture must exist as well, since the next
	// step loads it.
	if(WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(src.png))
		return "";
	fs::remove(src.png, ec); // never leave a half-written picture that looks up to date
	return src.svg.string() + ": " + o.renderer + " failed: " + firstLine(log);
}

// Renders every source that has no up-to-date PNG, `jobs` at a time. Returns the first error.
std::string renderAll(const Options &o, const std::vector<Source> &sources)
{
	std::vector<std::size_t> todo;
	for(std::size_t i = 0; i < sources.size(); ++i) {
		std::error_code ec1, ec2;
		const auto pngTime = fs::last_write_time(sources[i].png, ec1);
		const auto svgTime = fs::last_write_time(sources[i].svg, ec2);
		// A missing PNG sets `ec1` and so counts as out of date. Equal times count as up to date.
		if(ec1 || ec2 || pngTime < svgTime)
			todo.push_back(i);
	}
	std::vector<Job> running;
	std::string error;
	std::size_t next = 0;
	while(next < todo.size() || !running.empty()) {
		// No new renderer starts once there is an error, but the outer loop goes on until the
		// running ones are collected, so none is left behind. A `jobs` of 0 or less still runs one
		// at a time.
		while(error.empty() && next < todo.size() && static_cast<int>(running.size()) < std::max(1, o.jobs)) {
			Job job;
			job.source = todo[next++];
			if(std::string e = startRender(o, sources[job.source], job); !e.empty())
				error = std::move(e);
			else
				running.push_back(job);
		}
		// Reached when a start failed with nothing else running. `next` may still be short of the
		// end then, and without this exit the loop would spin forever.
		if(running.empty())
			break;
		// Waits for the oldest job, not the first to finish. A slow drawing can hold back new
		// starts, but the ones behind it keep running meanwhile.
		const Job job = running.front();
		running.erase(running.begin());
		if(std::string e = finishRender(o, sources[job.source], job); !e.empty() && error.empty())
			error = std::move(e);
	}
	return error;
}

std::string loadPixels(Source &src)
{
	Surface loaded(IMG_Load(src.png.c_str()));
	if(!loaded)
		return src.svg.string() + ": cannot read its rendering " + src.png.string() + ": " + IMG_GetError();
	// Renderings may load in different pixel formats. Converting them to the format of the page
	// lets the later copy move colour and alpha unchanged.
	src.pixels.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
	if(!src.pixels)
		return src.svg.string() + ": cannot convert its rendering: " + SDL_GetError();
	return "";
}

std::string writeText(const fs::path &path, const std::string &text)
{
	// The text goes to a neighbouring file that is then renamed over the target, so a reader finds
	// the old index or the new one, not half of one. The inner block closes the stream before the
	// rename.
	const fs::path tmp = fs::path(path) += ".tmp";
	{
		std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
		out << text;
		if(!out)
			return "cannot write " + tmp.string();
	}
	std::error_code ec;
	fs::rename(tmp, path, ec);
	return ec ? "cannot write " + path.string() + ": " + ec.message() : "";
}

} // namespace

// Fills shelves from left to right, tallest first, and opens a new page when a shelf no longer
// fits. Results are in the order of `sizes`, not in packing order. A size plus its padding on both
// sides must fit within `maxPage`; this isn't checked here, and `build` does so beforehand. With
// no sizes there are no pages.
Packing pack(const std::vector<Rect> &sizes, int maxPage, int padding)
{
	Packing out;
	out.page.assign(sizes.size(), 0);
	out.rects.assign(sizes.size(), {});
	if(sizes.empty())
		return out;
	double area = 0;
	int widest = 0;
	for(const Rect &r : sizes) {
		area += double(r.w + 2 * padding) * double(r.h + 2 * padding);
		widest = std::max(widest, r.w + 2 * padding);
	}
	// A roughly square page, with a little room for the space shelves waste.
	const int width =
	    std::min(maxPage, std::max(widest, roundUpToPowerOfTwo(int(std::ceil(std::sqrt(area * 1.3))))));
	std::vector<std::size_t> order(sizes.size());
	for(std::size_t i = 0; i < order.size(); ++i)
		order[i] = i;
	// Falling height means the first cell on a shelf sets its height and later ones fit under it.
	// Ties keep their input order, so the same input packs the same way.
	std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
		return sizes[a].h != sizes[b].h ? sizes[a].h > sizes[b].h : sizes[a].w > sizes[b].w;
	});
	int page = 0, x = 0, y = 0, shelf = 0;
	out.pageWidth.push_back(0);
	out.pageHeight.push_back(0);
	for(const std::size_t i : order) {
		const int cw = sizes[i].w + 2 * padding, ch = sizes[i].h + 2 * padding;
		// In the 128 wide example the second cell would reach 104 + 64 = 168, so it starts a shelf
		// at y = 54 and its pixels land at (2, 56).
		if(x + cw > width) { // next shelf
			y += shelf;
			x = 0;
			shelf = 0;
		}
		if(y + ch > maxPage) { // next page
			++page;
			x = y = shelf = 0;
			out.pageWidth.push_back(0);
			out.pageHeight.push_back(0);
		}
		out.page[i] = page;
		// The stored rectangle leaves out the padding, so neighbours on a page end up two paddings
		// apart.
		out.rects[i] = {x + padding, y + padding, sizes[i].w, sizes[i].h};
		x += cw;
		shelf = std::max(shelf, ch);
		// Pages shrink to the part in use: the example gives 104x88, not 128 wide.
		out.pageWidth[page] = std::max(out.pageWidth[page], x);
		out.pageHeight[page] = std::max(out.pageHeight[page], y + ch);
	}
	return out;
}

std::string readSvgInfo(const std::string &svgText, SvgInfo &info)
{
	info = {};
	// The root element: the first "<svg" followed by a space or the end of the tag.
	std::size_t pos = 0;
	for(;;) {
		pos = svgText.find("<svg", pos);
		if(pos == std::string::npos)
			return "no <svg> element";
		// The character after the name is checked so that a longer element name that merely starts
		// with "<svg" is passed over.
		const std::size_t after = pos + 4;
		if(after < svgText.size() &&
		   (isSpace(svgText[after]) || svgText[after] == '>' || svgText[after] == '/'))
			break;
		pos = after;
	}
	std::map<std::string, std::string> attrs;
	std::size_t i = pos + 4;
	for(;;) {
		while(i < svgText.size() && isSpace(svgText[i]))
			++i;
		if(i >= svgText.size())
			return "the <svg> element is not closed";
		// A slash ends the attributes too, which covers a self-closing tag. Slashes inside quoted
		// values never get here, since a value is skipped whole.
		if(svgText[i] == '>' || svgText[i] == '/')
			break;
		const std::size_t nameStart = i;
		while(i < svgText.size() && !isSpace(svgText[i]) && svgText[i] != '=' && svgText[i] != '>')
			++i;
		const std::string name = svgText.substr(nameStart, i - nameStart);
		while(i < svgText.size() && isSpace(svgText[i]))
			++i;
		if(i >= svgText.size() || svgText[i] != '=')
			return "attribute " + name + " of the <svg> element has no value";
		++i;
		while(i < svgText.size() && isSpace(svgText[i]))
			++i;
		if(i >= svgText.size() || (svgText[i] != '"' && svgText[i] != '\''))
			return "attribute " + name + " of the <svg> element has no quoted value";
		const char quote = svgText[i++];
		const std::size_t end = svgText.find(quote, i);
		if(end == std::string::npos)
			return "attribute " + name + " of the <svg> element is not closed";
		// The value is kept as written, and a repeated attribute overwrites the earlier one.
		attrs[name] = svgText.substr(i, end - i);
		i = end + 1;
	}
	if(!attrs.count("width") || !attrs.count("height") || !parsePixels(attrs["width"], info.width) ||
	   !parsePixels(attrs["height"], info.height))
		return "the <svg> element needs width and height in pixels, like width=\"100\" height=\"140\"";
	if(auto it = attrs.find("data-pivot"); it != attrs.end()) {
		std::string t = it->second;
		std::replace(t.begin(), t.end(), ',', ' ');
		std::istringstream in(t);
		Pivot p;
		std::string rest;
		// Reading `rest` must fail: "0.5,0" becomes "0.5 0" and passes, while "0.5 0 1" has a word
		// left over and is refused. Without the attribute, `info.pivot` stays unset and the source
		// keeps its default.
		if(!(in >> p.x >> p.y) || (in >> rest) || p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1)
			return "data-pivot=\"" + it->second +
			       "\" must be two fractions from 0 to 1: x from the left, y from the bottom";
		info.pivot = p;
	}
	return "";
}

std::map<std::string, std::string> parsePages(const std::string &text, std::string &error)
{
	std::map<std::string, std::string> pages;
	std::istringstream in(text);
	std::string line;
	for(int n = 1; std::getline(in, line); ++n) {
		// Cutting at the hash first lets a comment follow an entry; a line with nothing else on it
		// is then skipped as blank but still counted.
		if(const auto hash = line.find('#'); hash != std::string::npos)
			line.resize(hash);
		std::istringstream words(line);
		std::string folder, page, extra;
		if(!(words >> folder))
			continue;
		// The page name becomes part of an image's file name, so path separators and dots are
		// refused.
		if(!(words >> page) || (words >> extra) || page.find_first_of("/\\.") != std::string::npos) {
			error = "line " + std::to_string(n) + ": expected \"FOLDER PAGE\", like \"ui ui\"";
			return {};
		}
		// When a folder is listed twice, the later line wins.
		pages[folder] = page;
	}
	return pages;
}

// For "ui/icons/coin" it looks up "ui/icons/coin", "ui/icons" and then "ui", so the most specific
// entry wins. With no match the sprite goes to "world".
std::string pageGroup(const std::string &spriteName, const std::map<std::string, std::string> &pages)
{
	// The sprite itself, then each folder it lies in from the innermost out.
	for(std::string at = spriteName;;) {
		if(const auto it = pages.find(at); it != pages.end())
			return it->second;
		const auto slash = at.rfind('/');
		if(slash == std::string::npos)
			return "world";
		at.resize(slash);
	}
}

std::string build(const Options &o, Index &index)
{
	index = {};
	std::error_code ec;
	if(!fs::is_directory(o.artDir, ec))
		return o.artDir.string() + ": no such folder";
	std::map<std::string, std::string> pages;
	if(const fs::path pagesFile = o.artDir / "pages.txt"; fs::exists(pagesFile)) {
		bool ok = false;
		const std::string text = readText(pagesFile, ok);
		std::string err;
		pages = parsePages(text, err);
		if(!ok || !err.empty())
			return pagesFile.string() + ": " + (ok ? err : "cannot read");
	}
	// Sources in name order so the same art always gives the same pages.
	std::vector<Source> sources;
	for(const auto &entry : fs::recursive_directory_iterator(o.artDir, ec)) {
		if(!entry.is_regular_file() || entry.path().extension() != ".svg")
			continue;
		Source s;
		s.svg = entry.path();
		// The name is the path below the art folder without its extension and with forward
		// slashes: ui/coin.svg becomes "ui/coin". Subfolders are kept, so equal file names in
		// different folders don't clash.
		s.name = fs::relative(entry.path(), o.artDir).replace_extension().generic_string();
		s.png = o.workDir / (s.name + ".png");
		sources.push_back(std::move(s));
	}
	if(ec)
		return o.artDir.string() + ": " + ec.message();
	if(sources.empty())
		return o.artDir.string() + ": no SVG files";
	std::sort(sources.begin(), sources.end(),
	          [](const Source &a, const Source &b) { return a.name < b.name; });
	for(Source &s : sources) {
		bool ok = false;
		const std::string text = readText(s.svg, ok);
		if(!ok)
			return s.svg.string() + ": cannot read";
		SvgInfo info;
		if(std::string err = readSvgInfo(text, info); !err.empty())
			return s.svg.string() + ": " + err;
		if(info.pivot)
			s.pivot = *info.pivot;
		// The padding takes its share on both sides: a page of 1024 with padding 2 leaves 1020.
		// Checking the declared size here refuses an oversized drawing before any time is spent on
		// rendering.
		const int limit = o.maxPage - 2 * o.padding;
		if(std::ceil(info.width) > limit || std::ceil(info.height) > limit)
			return s.svg.string() + ": " + std::to_string(int(std::ceil(info.width))) + "x" +
			       std::to_string(int(std::ceil(info.height))) + " is larger than a page allows (" +
			       std::to_string(limit) + "x" + std::to_string(limit) + ")";
	}
	if(std::string err = renderAll(o, sources); !err.empty())
		return err;
	std::map<std::string, std::vector<std::size_t>> groups;
	for(std::size_t i = 0; i < sources.size(); ++i) {
		if(std::string err = loadPixels(sources[i]); !err.empty())
			return err;
		const SDL_Surface *px = sources[i].pixels.get();
		// Packing uses the pixels actually rendered, which may differ from the size the SVG
		// declares, so the limit is checked again on them.
		if(px->w + 2 * o.padding > o.maxPage || px->h + 2 * o.padding > o.maxPage)
			return sources[i].svg.string() + ": rendered larger than a page allows";
		// Indices are added in name order and the map sorts the groups, which keeps the packing
		// input the same from build to build.
		groups[pageGroup(sources[i].name, pages)].push_back(i);
	}
	fs::create_directories(o.outDir, ec);
	if(ec)
		return "cannot make " + o.outDir.string() + ": " + ec.message();
	std::set<std::string> written;
	for(const auto &[group, members] : groups) {
		std::vector<Rect> sizes;
		for(const std::size_t i : members)
			sizes.push_back({0, 0, sources[i].pixels->w, sources[i].pixels->h});
		const Packing packing = pack(sizes, o.maxPage, o.padding);
		for(std::size_t p = 0; p < packing.pageWidth.size(); ++p) {
			// The first page has the plain group name and later ones count from 2: world.png,
			// world_2.png.
			const std::string file = group + (p == 0 ? "" : "_" + std::to_string(p + 1)) + ".png";
			Surface page(SDL_CreateRGBSurfaceWithFormat(0, packing.pageWidth[p], packing.pageHeight[p], 32,
			                                            SDL_PIXELFORMAT_RGBA32));
			if(!page)
				return "cannot make page " + file + ": " + SDL_GetError();
			SDL_FillRect(page.get(), nullptr, 0);
			// `k` counts within the group and matches the packing's lists, while `members[k]`
			// leads back to the source. Sprites packed onto another page are skipped and copied on
			// that page's turn.
			for(std::size_t k = 0; k < members.size(); ++k) {
				if(packing.page[k] != int(p))
					continue;
				Source &s = sources[members[k]];
				const Rect &r = packing.rects[k];
				SDL_Rect dst{r.x, r.y, r.w, r.h};
				SDL_SetSurfaceBlendMode(s.pixels.get(), SDL_BLENDMODE_NONE); // copy alpha as it is
				if(SDL_BlitSurface(s.pixels.get(), nullptr, page.get(), &dst) != 0)
					return s.svg.string() + ": cannot copy onto " + file + ": " + SDL_GetError();
				index.sprites[s.name] = {file, r, s.pivot};
			}
			const fs::path out = o.outDir / file;
			if(IMG_SavePNG(page.get(), out.c_str()) != 0)
				return "cannot write " + out.string() + ": " + IMG_GetError();
			written.insert(file);
		}
	}
	// Pages left from an earlier build with more pages would only mislead.
	for(const auto &entry : fs::directory_iterator(o.outDir, ec))
		if(entry.path().extension() == ".png" && !written.count(entry.path().filename().string()))
			fs::remove(entry.path(), ec);
	// One sprite a line, so a change to the art reads as a small diff.
	std::string text =
	    "{\n\t\"pixelsPerUnit\": " + std::to_string(index.pixelsPerUnit) + ",\n\t\"sprites\": {";
	bool first = true;
	for(const auto &[name, e] : index.sprites) {
		// `ordered_json` keeps the keys in the order given here, where plain `json` would sort
		// them. The name goes through `json` as well, which adds the quotes and escapes special
		// characters.
		const nlohmann::ordered_json entry = {{"image", e.image}, {"x", e.rect.x},
		                                      {"y", e.rect.y},    {"w", e.rect.w},
		                                      {"h", e.rect.h},    {"pivot", {e.pivot.x, e.pivot.y}}};
		text += std::string(first ? "" : ",") + "\n\t\t" + nlohmann::json(name).dump() + ": " + entry.dump();
		first = false;
	}
	text += "\n\t}\n}\n";
	return writeText(o.outDir / "atlas.json", text);
}

} // namespace atlas
