#include "engine/fx/particle_emitter.h"

#include "engine/scene/object.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine {

namespace {

constexpr int kMaxCapacity = 4096; // a pool bigger than this is a mistake in the data

// A frame's seconds as the emitter uses them: NaN and negatives stand still, a huge step is an hour.
float saneStep(float dt)
{
	return dt > 0 ? std::min(dt, 3600.0f) : 0.0f;
}

Color mix(const Color &a, const Color &b, float t)
{
	return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

void ParticleEmitter::describe(Fields<ParticleEmitter> &fields)
{
	fields.add("burstCount", &ParticleEmitter::burstCount).atLeast(0).atMost(kMaxCapacity);
	fields.add("rate", &ParticleEmitter::rate).atLeast(0);
	fields.add("lifetime", &ParticleEmitter::lifetime).atLeast(0.01f);
	fields.add("minSpeed", &ParticleEmitter::minSpeed).atLeast(0);
	fields.add("maxSpeed", &ParticleEmitter::maxSpeed).atLeast(0);
	fields.add("angle", &ParticleEmitter::angle);
	fields.add("spread", &ParticleEmitter::spread).atLeast(0).atMost(360);
	fields.add("area", &ParticleEmitter::area).atLeast(0);
	fields.add("gravity", &ParticleEmitter::gravity);
	fields.add("startColor", &ParticleEmitter::startColor).atLeast(0).atMost(1);
	fields.add("endColor", &ParticleEmitter::endColor).atLeast(0).atMost(1);
	fields.add("size", &ParticleEmitter::size).atLeast(0);
	fields.add("growth", &ParticleEmitter::growth).atLeast(0);
	fields.add("sprite", &ParticleEmitter::sprite);
	fields.add("capacity", &ParticleEmitter::capacity).atLeast(1).atMost(kMaxCapacity);
	fields.add("playOnBegin", &ParticleEmitter::playOnBegin);
	fields.state("emitting", &ParticleEmitter::emitting);
	fields.state("alive", &ParticleEmitter::alive);
	fields.action("play", &ParticleEmitter::play);
	fields.action("stop", &ParticleEmitter::stop);
	fields.action("burst", &ParticleEmitter::burst);
}

void ParticleEmitter::onCreate()
{
	pool_.assign(static_cast<std::size_t>(std::clamp(capacity, 1, kMaxCapacity)), Particle{});
	alive = 0;
	// Seeded from the object, so a scene's effects look the same on every run.
	const ObjectId id = object().id();
	seed_ = std::hash<std::string>{}(object().path()) ^ (std::uint64_t{id.index} << 32 | id.generation);
}

void ParticleEmitter::onBegin()
{
	begun_ = true;
	if(playOnBegin)
		play();
}

void ParticleEmitter::onShown()
{
	if(begun_ && playOnBegin)
		play();
}

void ParticleEmitter::onHidden()
{
	stop();
	clear();
}

float ParticleEmitter::random01()
{
	// splitmix64: small, fast and good enough for where a spark flies.
	std::uint64_t z = (seed_ += 0x9E3779B97F4A7C15ull);
	z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
	z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
	z ^= z >> 31;
	return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEmitter::play()
{
	emitting = rate > 0;
	owed_ = 0;
	burst();
}

void ParticleEmitter::stop()
{
	emitting = false;
}

void ParticleEmitter::burst()
{
	emit(burstCount);
}

void ParticleEmitter::clear()
{
	alive = 0;
}

void ParticleEmitter::emit(int count)
{
	if(!live() || count <= 0)
		return;
	// A capacity changed after creation (by a scenario or code) takes effect here, never in a frame's ticking.
	const auto wanted = static_cast<std::size_t>(std::clamp(capacity, 1, kMaxCapacity));
	if(wanted != pool_.size())
		pool_.resize(wanted);
	alive = std::clamp(alive, 0, static_cast<int>(pool_.size()));
	const Vec2 origin = object().worldPosition().xy();
	const float lo = std::min(minSpeed, maxSpeed), hi = std::max(minSpeed, maxSpeed);
	const int room = static_cast<int>(pool_.size()) - alive;
	for(int i = 0; i < std::min(count, room); ++i) {
		Particle &p = pool_[static_cast<std::size_t>(alive++)];
		const float degrees = angle + (random01() - 0.5f) * spread;
		const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
		const float speed = lo + (hi - lo) * random01();
		p.position = origin + Vec2{(random01() - 0.5f) * area.x, (random01() - 0.5f) * area.y};
		p.velocity = Vec2{std::cos(radians), std::sin(radians)} * speed;
		p.age = 0;
	}
}

void ParticleEmitter::onTick()
{
	const float dt = saneStep(time().dt);
	alive = std::clamp(alive, 0, static_cast<int>(pool_.size())); // a scenario may have set it
	for(int i = 0; i < alive;) {
		Particle &p = pool_[static_cast<std::size_t>(i)];
		p.age += dt;
		if(p.age >= lifetime) {
			p = pool_[static_cast<std::size_t>(--alive)]; // the last one takes its slot
			continue;
		}
		p.velocity = p.velocity + gravity * dt;
		p.position = p.position + p.velocity * dt;
		++i;
	}
	if(emitting) {
		// No more can be due than the pool holds, so the count always fits an int.
		owed_ = std::min(owed_ + rate * dt, static_cast<float>(pool_.size()));
		if(!(owed_ >= 0))
			owed_ = 0;
		const int due = static_cast<int>(owed_);
		owed_ -= static_cast<float>(due);
		emit(due);
	}
}

Color ParticleEmitter::colorOf(const Particle &p) const
{
	return mix(startColor, endColor, std::clamp(p.age / lifetime, 0.0f, 1.0f));
}

float ParticleEmitter::sizeOf(const Particle &p) const
{
	const float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
	return size * (1 + (growth - 1) * t);
}

} // namespace engine
