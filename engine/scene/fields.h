/*
 * Turns a component class's member pointers into table entries that read and write a component
 * through Value, without the caller knowing the class. A class's static describe() receives a
 * Fields<T>, whose add, state and action calls append to the ComponentType being built, while
 * FieldTraits picks the conversion for the member's C++ type. Setters report failure as a returned
 * text, and an empty text means success. ComponentRegistry::add runs the whole sequence: it fills
 * in the factory, the type test and the tick flags, calls describe, then hands the finished type
 * to insert.
 */
#pragma once
// Fields<T>: the table a component's describe() fills to bind data keys, state and operations.

#include "engine/core/math.h"
#include "engine/scene/call.h"
#include "engine/scene/ref.h"
#include "engine/scene/registry.h"
#include "engine/scene/template_ref.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {

std::string setObjectRef(ObjectId &out, const Value &v, SetContext &ctx, std::type_index refType);
std::string setTemplate(TemplateRef &out, const Value &v, SetContext &ctx);
std::string setCall(Call &out, const Value &v, SetContext &ctx);
Value callToValue(const Call &c);
// Writes through a pointer to the first of count floats, so the vector and colour types passed
// here must keep their members adjacent and in the order the data lists them.
std::string setNumbers(float *out, int count, const Value &v, const char *what);
// A whole number that fits an int, or why not.
std::string setInt(int &out, const Value &v);
// A number that fits a float (finite), or why not.
std::string setFloat(float &out, const Value &v);
Value numbersToValue(const float *in, int count);

} // namespace detail

// Left undefined on purpose of the specializations below: a member of a type without one fails to
// compile when it is described, rather than at load.
template <class M>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
	static constexpr FieldType type = FieldType::Bool;
	static Value get(const bool &m) { return Value::ofBool(m); }
	// The numbers 0 and 1 are accepted as false and true; 2 or 0.5 is refused, and the member
	// keeps its old value.
	static std::string set(bool &m, const Value &v, SetContext &)
	{
		if(v.kind == Value::Kind::Bool)
			m = v.b;
		else if(v.isNumber() && (v.num == 0 || v.num == 1))
			m = v.num != 0;
		else
			return "expected true or false, got " + v.toString();
		return {};
	}
};

template <>
struct FieldTraits<int> {
	static constexpr FieldType type = FieldType::Int;
	static Value get(const int &m) { return Value::ofInt(m); }
	static std::string set(int &m, const Value &v, SetContext &) { return detail::setInt(m, v); }
};

template <>
struct FieldTraits<float> {
	static constexpr FieldType type = FieldType::Float;
	static Value get(const float &m) { return Value::ofFloat(m); }
	static std::string set(float &m, const Value &v, SetContext &) { return detail::setFloat(m, v); }
};

template <>
struct FieldTraits<std::string> {
	static constexpr FieldType type = FieldType::String;
	static Value get(const std::string &m) { return Value::ofString(m); }
	static std::string set(std::string &m, const Value &v, SetContext &)
	{
		if(v.kind != Value::Kind::String)
			return "expected a text, got " + v.toString();
		m = v.str;
		return {};
	}
};

template <>
struct FieldTraits<Vec2> {
	static constexpr FieldType type = FieldType::Vec2;
	static Value get(const Vec2 &m) { return Value::ofNumbers({m.x, m.y}); }
	static std::string set(Vec2 &m, const Value &v, SetContext &)
	{
		return detail::setNumbers(&m.x, 2, v, "x, y");
	}
};

template <>
struct FieldTraits<Vec3> {
	static constexpr FieldType type = FieldType::Vec3;
	static Value get(const Vec3 &m) { return Value::ofNumbers({m.x, m.y, m.z}); }
	static std::string set(Vec3 &m, const Value &v, SetContext &)
	{
		// Two numbers set x and y and leave the depth alone: with z at 5, a list of 1, 2 gives 1,
		// 2, 5.
		if(v.kind == Value::Kind::List && v.list.size() == 2) {
			float z = m.z;
			std::string err = detail::setNumbers(&m.x, 2, v, "x, y");
			m.z = z;
			return err;
		}
		return detail::setNumbers(&m.x, 3, v, "x, y, z");
	}
};

template <>
struct FieldTraits<Color> {
	static constexpr FieldType type = FieldType::Color;
	static Value get(const Color &m) { return Value::ofNumbers({m.r, m.g, m.b, m.a}); }
	static std::string set(Color &m, const Value &v, SetContext &)
	{
		// Three numbers mean an opaque colour: alpha becomes 1 instead of keeping what it was.
		if(v.kind == Value::Kind::List && v.list.size() == 3) {
			m.a = 1;
			return detail::setNumbers(&m.r, 3, v, "r, g, b");
		}
		return detail::setNumbers(&m.r, 4, v, "r, g, b, a");
	}
};

template <class T>
struct FieldTraits<Ref<T>> {
	static constexpr FieldType type =
	    std::is_same_v<T, GameObject> ? FieldType::Object : FieldType::ComponentRef;
	// A reference that no longer resolves reads as an empty id. For a component reference that
	// includes an object which is still there but has lost the component.
	static Value get(const Ref<T> &m) { return Value::ofObject(m.get() ? m.id() : ObjectId{}); }
	static std::string set(Ref<T> &m, const Value &v, SetContext &ctx)
	{
		// The id is resolved into a local first, so a refused value leaves the old reference in
		// place. A plain object reference has no component class to ask for and passes
		// typeid(void) instead.
		ObjectId id;
		std::string err =
		    detail::setObjectRef(id, v, ctx, std::is_same_v<T, GameObject> ? typeid(void) : typeid(T));
		if(err.empty())
			m = Ref<T>(id);
		return err;
	}
};

template <>
struct FieldTraits<TemplateRef> {
	static constexpr FieldType type = FieldType::Template;
	static Value get(const TemplateRef &m) { return m.name.empty() ? Value{} : Value::ofString(m.name); }
	static std::string set(TemplateRef &m, const Value &v, SetContext &ctx)
	{
		return detail::setTemplate(m, v, ctx);
	}
};

template <>
struct FieldTraits<Call> {
	static constexpr FieldType type = FieldType::Call;
	static Value get(const Call &m) { return detail::callToValue(m); }
	static std::string set(Call &m, const Value &v, SetContext &ctx) { return detail::setCall(m, v, ctx); }
};

// A list reports its element's field type, so the type alone cannot tell a list of ints from an
// int; FieldInfo::list, filled from IsList, carries the difference.
template <class E>
struct FieldTraits<std::vector<E>> {
	static constexpr FieldType type = FieldTraits<E>::type;
	static Value get(const std::vector<E> &m)
	{
		Value r;
		r.kind = Value::Kind::List;
		for(const E &e : m)
			r.list.push_back(FieldTraits<E>::get(e));
		return r;
	}
	static std::string set(std::vector<E> &m, const Value &v, SetContext &ctx)
	{
		if(v.kind != Value::Kind::List)
			return "expected a list, got " + v.toString();
		// The new list is built aside and moved in once all its elements converted, so an error in
		// the middle leaves the member unchanged. Elements start default-constructed and not from
		// the old list, which matters to setters that keep part of the old value, such as Vec3
		// with two numbers. A failure in the third element reads "element 2: ...".
		std::vector<E> out(v.list.size());
		for(std::size_t i = 0; i < v.list.size(); ++i) {
			std::string err = FieldTraits<E>::set(out[i], v.list[i], ctx);
			if(!err.empty())
				return "element " + std::to_string(i) + ": " + err;
		}
		m = std::move(out);
		return {};
	}
};

template <class M>
struct IsList : std::false_type {};
template <class E>
struct IsList<std::vector<E>> : std::true_type {};

// The class a reference member points to, or void for other members. Lists are unwrapped, so a
// std::vector<Ref<T>> also gives T.
template <class M>
struct RefTarget {
	using type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
	using type = T;
};
template <class E>
struct RefTarget<std::vector<E>> {
	using type = typename RefTarget<E>::type;
};

// Chained options of one field: .required(), .atLeast(x), .atMost(x).
class FieldSpec {
public:
	// Points into the type's fields vector, which may move its elements when it grows. Finish the
	// chained options before adding the next field, and do not keep a FieldSpec.
	explicit FieldSpec(FieldInfo &info) : info_(&info) {}
	FieldSpec &required()
	{
		info_->required = true;
		return *this;
	}
	// Records the bound for whoever reads FieldInfo; the setter built by push does not compare
	// against it. The separate hasMin flag lets 0 serve as a real limit.
	FieldSpec &atLeast(double v)
	{
		info_->hasMin = true;
		info_->min = v;
		return *this;
	}
	FieldSpec &atMost(double v)
	{
		info_->hasMax = true;
		info_->max = v;
		return *this;
	}
	// A further check once the value is in place (every object of the load is built by then);
	// a returned text refuses the value, as a load error where scene data gave it.
	FieldSpec &check(std::function<std::string(Component &, SetContext &)> fn)
	{
		// Wraps the setter already there, so several checks run in the order they were chained and
		// stop at the first error. The check runs after the member is written, which lets it read
		// the component as a whole, but a refused value is not rolled back here.
		info_->set = [set = std::move(info_->set), fn = std::move(fn)](Component &c, const Value &v,
		                                                               SetContext &ctx) {
			std::string err = set(c, v, ctx);
			return err.empty() ? fn(c, ctx) : err;
		};
		return *this;
	}

private:
	FieldInfo *info_; // the field being described
};

// Unpacks one argument without checking its kind; the values must already suit the types that
// argumentType reported. Integers are truncated towards zero, so 2.9 would arrive as 2.
template <class A>
A argumentAs(const Value &v)
{
	if constexpr(std::is_same_v<A, bool>)
		return v.kind == Value::Kind::Bool ? v.b : v.num != 0;
	else if constexpr(std::is_integral_v<A>)
		return static_cast<A>(v.num);
	else if constexpr(std::is_floating_point_v<A>)
		return static_cast<A>(v.num);
	else
		return v.str;
}

// References and const are stripped first, so a const std::string & parameter counts as a String.
// Bool has to be tested before the integral case, because bool is itself an integral type.
template <class A>
constexpr FieldType argumentType()
{
	using D = std::decay_t<A>;
	if constexpr(std::is_same_v<D, bool>)
		return FieldType::Bool;
	else if constexpr(std::is_integral_v<D>)
		return FieldType::Int;
	else if constexpr(std::is_floating_point_v<D>)
		return FieldType::Float;
	else {
		static_assert(std::is_same_v<D, std::string>,
		              "operation arguments are int, float, bool or std::string");
		return FieldType::String;
	}
}

template <class T>
class Fields {
public:
	explicit Fields(ComponentType &type) : type_(type) {}

	// A setting: loaded from scene data, readable and settable by scenarios.
	template <class M>
	FieldSpec add(std::string name, M T::*member)
	{
		return FieldSpec(push(std::move(name), member, false));
	}
	// State: readable and settable by scenarios and tools, refused as a scene-data key.
	template <class M>
	FieldSpec state(std::string name, M T::*member)
	{
		return FieldSpec(push(std::move(name), member, true));
	}
	// An operation that buttons, animation events and scenarios may call.
	template <class R, class... A>
	void action(std::string name, R (T::*fn)(A...))
	{
		OperationInfo op;
		op.name = std::move(name);
		op.argTypes = {argumentType<A>()...};
		// The component passed in must really be a T, since the cast is unchecked, and args must
		// hold at least as many values as the operation has parameters. The operation's return
		// value is dropped.
		op.invoke = [fn](Component &c, const std::vector<Value> &args) {
			invokeWith(static_cast<T &>(c), fn, args, std::index_sequence_for<A...>{});
		};
		type_.operations.push_back(std::move(op));
	}

	// Saved keys are built from this component's object name, so that name must be unique in its scene.
	void namesSavedKeys() { type_.namesSavedKeys = true; }

private:
	template <class R, class... A, std::size_t... I>
	static void invokeWith(T &self, R (T::*fn)(A...), const std::vector<Value> &args,
	                       std::index_sequence<I...>)
	{
		(self.*fn)(argumentAs<std::decay_t<A>>(args[I])...);
	}

	// Builds the entry that add and state share; they differ in the state flag alone. The returned
	// reference lasts until the next push.
	template <class M>
	FieldInfo &push(std::string name, M T::*member, bool isState)
	{
		FieldInfo f;
		f.name = std::move(name);
		f.type = FieldTraits<M>::type;
		f.list = IsList<M>::value;
		f.state = isState;
		using Target = typename RefTarget<M>::type;
		// Object references leave refType at its default, as there is no component class to name.
		if constexpr(!std::is_void_v<Target> && !std::is_same_v<Target, GameObject>)
			f.refType = typeid(Target);
		// The lambdas capture the member pointer and no component, so one entry serves all
		// instances of the type. The component they are given must be a T.
		f.get = [member](const Component &c) {
			return FieldTraits<M>::get(static_cast<const T &>(c).*member);
		};
		f.set = [member](Component &c, const Value &v, SetContext &ctx) {
			return FieldTraits<M>::set(static_cast<T &>(c).*member, v, ctx);
		};
		type_.fields.push_back(std::move(f));
		return type_.fields.back();
	}

	ComponentType &type_; // the type being described
};

} // namespace engine

namespace engine {

// T needs a default constructor and a static describe that accepts a Fields<T>.
template <class T>
void ComponentRegistry::add(std::string name)
{
	auto type = std::make_unique<ComponentType>();
	type->name = std::move(name);
	type->type = typeid(T);
	type->create = [] { return std::make_unique<T>(); };
	type->isA = [](const Component &c) { return dynamic_cast<const T *>(&c) != nullptr; };
	// If neither T nor a base between it and Component declares onTick, &T::onTick has the type of
	// a Component member pointer. A differing type therefore shows an override, even an inherited
	// one, without creating an instance. The two lines below work the same way.
	type->ticks = !std::is_same_v<decltype(&T::onTick), void (Component::*)()>;
	type->lateTicks = !std::is_same_v<decltype(&T::onLateTick), void (Component::*)()>;
	type->physicsTicks = !std::is_same_v<decltype(&T::onPhysicsTick), void (Component::*)()>;
	Fields<T> fields(*type);
	// Runs before insert, so the registry receives the type with its fields and operations
	// complete.
	T::describe(fields);
	insert(std::move(type));
}

} // namespace engine
