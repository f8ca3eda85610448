package scope;

import java.io.IOException;

/**
 * Declarations of every visibility, for doclint's "missing/protected".
 */
public class Scope {
    public int publicField;
    protected int protectedField;
    int packageField;
    private int privateField;

    public Scope() {}

    protected Scope(int a) {}

    Scope(String s) {}

    public void publicMethod() {}

    protected void protectedMethod() {}

    void packageMethod() {}

    private void privateMethod() {}

    /**
     * Documented.
     * @throws NullPointerException never: unchecked
     * @throws IOException on error
     */
    public void documented() throws IOException {}

    private static class PrivateNested {
        public int shown;

        public void publicOfPrivate() {}
    }

    protected static class ProtectedNested {
        public int inProtected;

        protected void protectedOfProtected() {}

        void packageOfProtected() {}
    }

    static class PackageNested {
        public void publicOfPackage() {}
    }

    public interface Api {
        int CONSTANT = 1;

        void call();

        default void withBody() {}

        static void statically() {}

        private void helper() {}

        class InInterface {
            public void inner() {}
        }
    }

    public @interface Marker {
        String value();

        int count() default 1;
    }

    public enum Color {
        RED, GREEN;

        Color() {}

        public void paint() {}

        void packagePaint() {}
    }

    public record Point(int x, int y) {
        public Point {}

        public int sum() { return x + y; }

        int difference() { return x - y; }
    }

    private enum Secret { HIDDEN }

    @Override
    public String toString() { return ""; }
}

class PackageTop {
    public void publicOfPackageTop() {}
}
