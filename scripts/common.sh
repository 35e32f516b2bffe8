# Shared by the scripts, which source it from the project's root.

fail() {
    echo "error: $*" >&2
    exit 1
}

# Installs those of the named Debian packages that are missing.
need_packages() {
    local package missing=() as_root=()
    if ! command -v dpkg-query > /dev/null; then
        echo "This is not Debian; make sure that you have the likes of: $*" >&2
        return
    fi
    for package; do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2> /dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing ${missing[*]}"
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o Acquire::Retries=3
        -o DPkg::Lock::Timeout=120)
    "${apt[@]}" update || echo 'Going on with the package lists that are there.' >&2
    "${apt[@]}" install --no-install-recommends "${missing[@]}" > /dev/null || fail "cannot install ${missing[*]}"
}

# build PRESET TARGET...
build() {
    local preset=$1
    shift
    # The variable counts only for a build folder that is new.
    CMAKE_GENERATOR=Ninja cmake --preset "$preset" --log-level=WARNING > /dev/null
    cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "$@"
}

# make_job POSTSCRIPT JOB
make_job() {
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pxlcolor -r600 -sPAPERSIZE=letter -dFIXEDMEDIA -sOutputFile="$2" "$1"
}
